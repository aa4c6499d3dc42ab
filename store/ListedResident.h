// A resident as the lists of names show one: the code it is chosen by and the name shown.
#pragma once
#include <QString>

namespace store {

struct ListedResident {
    int code = 0;
    QString name;
};

} // namespace store
