// The database files a program has open, each with the program-long transaction the store writes in.
// A program fills the files it opens; the store functions take what they need from here.
#pragma once

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace store {

struct File {
    platform::db::Database* db = nullptr;
    platform::db::Transaction* tr = nullptr;
};

struct Files {
    File name;     // NAMEDATA.FDB
    File caseData; // CASEDATA.FDB
    File staff;    // STAFNAME.FDB
    File ini;      // TOLVEKINI.FDB
    File log;      // KIHON_LOG.FDB
    File archive;  // DELL_LOG.FDB
};

} // namespace store
