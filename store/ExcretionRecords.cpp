/*
 * Reads and writes excretion records across two databases held in Files. The resident file
 * (files.name) supplies the NAME lists and holds the HAISET_YN flag, and the case data
 * (files.caseData) holds the HAISETU_DATA day rows. Functions taking a Query reopen it with new
 * SQL for a screen to walk; the others build their own Query on the shared transaction and return
 * values. A save runs in order: a locked ReadDay, a three-way Merge against the form's base, then
 * StoreDay's insert or update, repeated on a key clash or concurrent update. Nothing here commits.
 */
#include "store/ExcretionRecords.h"

#include "store/Files.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"

namespace store {

using platform::db::Query;

namespace {

// An absent amount clears the parameter instead of binding 0, so "no entry" and a measured 0 stay
// apart in NYO_RYOU and BEN_RYOU.
void SetAmount(platform::db::Param& p, const std::optional<int>& amount) {
    if (amount)
        p.setInteger(*amount);
    else
        p.clear();
}

// Read-side counterpart of SetAmount: a NULL column gives nullopt, so a stored 0 stays a value.
std::optional<int> Amount(const platform::db::Field& f) {
    return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
}

} // namespace

// Both branches open the where clause, so the shared "and NAMEYN = 1" line always follows a where;
// group 0 only drops the GROUP_NO condition.
std::vector<ListedResident> ManagedResidents(const Files& files, int group) {
    Query q(files.name.db, files.name.tr);
    q.addSql(" select * from NAME               ");
    if (group != 0) {
        q.addSql(" where GROUP_NO = :parGP_NO     ");
        q.addSql(" and   HAISET_YN= :parHAISET_YN ");
    } else {
        q.addSql(" where HAISET_YN= :parHAISET_YN ");
    }
    q.addSql(" and   NAMEYN   = 1             ");
    q.addSql(" order by FURIGANA              ");
    // parGP_NO is bound only when its clause was added above.
    if (group != 0)
        q.paramByName("parGP_NO").setInteger(group);
    q.paramByName("parHAISET_YN").setString("Y");
    q.open();
    std::vector<ListedResident> residents;
    for (; !q.eof(); q.next())
        residents.push_back({q.fieldByName("NAME_CODE").asInteger(), q.fieldByName("NAME").asString()});
    return residents;
}

// DATE_ST is matched as text, so day must be written exactly as the rows store it.
int CountExcretionDays(const Files& files, int nameCode, const QString& day) {
    Query q(files.caseData.db, files.caseData.tr);
    q.addSql(" select COUNT(*) from HAISETU_DATA");
    q.addSql(" where NAME_CODE = :parNAME_CODE  ");
    q.addSql(" and   DATE_ST   = :parDATE_ST    ");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.paramByName("parDATE_ST").setString(day);
    q.open();
    return q.field(0).asInteger();
}

namespace {

// The resident's row of the day, read through q; with lock it is held until the transaction ends.
std::optional<ExcretionDay> ReadDay(Query& q, int nameCode, const QString& day, bool lock) {
    q.addSql(" select * from HAISETU_DATA      ");
    q.addSql(" where NAME_CODE = :parNAME_CODE ");
    q.addSql(" and   DATE_ST   = :parDATE_ST   ");
    if (lock)
        q.addSql(" with lock ");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.paramByName("parDATE_ST").setString(day);
    q.open();
    // No row gives nullopt; WriteExcretionDay then merges against a blank day and inserts.
    if (q.eof())
        return std::nullopt;
    ExcretionDay d;
    d.urinePattern = q.fieldByName("NYO_OUT").asString();
    d.urineAmount = Amount(q.fieldByName("NYO_RYOU"));
    d.bowelPattern = q.fieldByName("BEN_OUT").asString();
    d.stoolAmount = Amount(q.fieldByName("BEN_RYOU"));
    d.remark = q.fieldByName("OTHER").asString();
    return d;
}

// The merge walks exactly this many positions, so a merged pattern is always 24 characters: longer
// stored patterns are cut and shorter ones padded.
constexpr int Hours = 24;

// Index 0 to 11 name 午前1時 to 午前12時 and 12 to 23 name 午後1時 to 午後12時; e.g. i = 9 gives 午前10時 and i =
// 13 gives 午後2時.
QString HourName(int i) {
    return i < 12 ? QStringLiteral("午前%1時").arg(i + 1) : QStringLiteral("午後%1時").arg(i - 11);
}

// A position past the end reads as a space (no entry), so a short or empty stored pattern merges
// like a blank one.
QChar HourOf(const QString& pattern, int i) {
    return i < pattern.size() ? pattern[i] : QChar(' ');
}

// Three-way choice of one value: the input where it changed, else the other workstation's.
template <class T> T Merged(const T& base, const T& mine, const T& theirs, bool& clash) {
    // A clash needs both sides changed and to different values. Base ' ', mine 'O', theirs '3'
    // clashes and keeps 'O'; base 'O', mine 'O', theirs ' ' does not clash and takes ' '.
    clash = mine != base && theirs != base && mine != theirs;
    return mine != base ? mine : theirs;
}

// An absent amount is listed as なし in the replaced lines.
QString AmountText(const std::optional<int>& amount) {
    return amount ? QString::number(*amount) : QStringLiteral("なし");
}

// Each clashing hour adds one line naming the hour, what, and the other workstation's overwritten
// entry, a space shown as なし; e.g. hour 9 of 排便 with theirs '3' gives "午前10時の排便: 3".
QString PatternMerged(const QString& what, const QString& base, const QString& mine, const QString& theirs,
                      QStringList& replaced) {
    QString merged;
    for (int i = 0; i < Hours; ++i) {
        bool clash = false;
        merged += Merged(HourOf(base, i), HourOf(mine, i), HourOf(theirs, i), clash);
        if (clash) {
            const QChar other = HourOf(theirs, i);
            replaced << QStringLiteral("%1の%2: %3").arg(HourName(i), what,
                                                        other == QChar(' ') ? QStringLiteral("なし") : QString(other));
        }
    }
    return merged;
}

ExcretionSave Merge(const ExcretionDay& base, const ExcretionDay& mine, const ExcretionDay& theirs) {
    ExcretionSave save;
    QStringList& replaced = save.replaced;
    ExcretionDay& d = save.stored;
    d.urinePattern = PatternMerged(QStringLiteral("排尿"), base.urinePattern, mine.urinePattern,
                                   theirs.urinePattern, replaced);
    d.bowelPattern = PatternMerged(QStringLiteral("排便"), base.bowelPattern, mine.bowelPattern,
                                   theirs.bowelPattern, replaced);
    // One flag serves every Merged call below; each call overwrites it, so it is read right after
    // its own call.
    bool clash = false;
    d.urineAmount = Merged(base.urineAmount, mine.urineAmount, theirs.urineAmount, clash);
    if (clash)
        replaced << QStringLiteral("排尿量: %1").arg(AmountText(theirs.urineAmount));
    d.stoolAmount = Merged(base.stoolAmount, mine.stoolAmount, theirs.stoolAmount, clash);
    if (clash)
        replaced << QStringLiteral("排便量: %1").arg(AmountText(theirs.stoolAmount));
    d.remark = Merged(base.remark, mine.remark, theirs.remark, clash);
    if (clash)
        replaced << QStringLiteral("その他: %1").arg(theirs.remark);
    return save;
}

} // namespace

// An unlocked read in the case data transaction, used to load the form and its base.
std::optional<ExcretionDay> ReadExcretionDay(const Files& files, int nameCode, const QString& day) {
    Query q(files.caseData.db, files.caseData.tr);
    return ReadDay(q, nameCode, day, false);
}

namespace {

// stored picks update over insert; the NAME column is written only by the insert, so an update
// leaves the stored name as it was.
void StoreDay(const Files& files, int nameCode, const QString& name, const QString& day, bool stored,
              const ExcretionDay& values) {
    Query q(files.caseData.db, files.caseData.tr);
    if (!stored) {
        for (const char* line : {" insert into HAISETU_DATA      ", " ( NAME_CODE      , NAME      , ",
                                 "   DATE_ST        , NYO_OUT   , ", "   NYO_RYOU       , BEN_OUT   , ",
                                 "   BEN_RYOU       , OTHER     ) ", "  values                        ",
                                 "  ( :parNAME_CODE , :parNAME   ,", "    :parDATE_ST   , :parNYO_OUT,",
                                 "    :parNYO_RYOU  , :parBEN_OUT,", "    :parBEN_RYOU  , :parOTHER  )"})
            q.addSql(QString::fromLatin1(line));
        q.paramByName("parNAME").setString(name);
    } else {
        for (const char* line : {" update HAISETU_DATA             ", " set                             ",
                                 "  NYO_OUT  = :parNYO_OUT       , ", "  NYO_RYOU = :parNYO_RYOU      , ",
                                 "  BEN_OUT  = :parBEN_OUT       , ", "  BEN_RYOU = :parBEN_RYOU      , ",
                                 "  OTHER    = :parOTHER           ", " where NAME_CODE = :parNAME_CODE ",
                                 " and   DATE_ST   = :parDATE_ST   "})
            q.addSql(QString::fromLatin1(line));
    }
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.paramByName("parDATE_ST").setString(day);
    q.paramByName("parNYO_OUT").setString(values.urinePattern);
    SetAmount(q.paramByName("parNYO_RYOU"), values.urineAmount);
    q.paramByName("parBEN_OUT").setString(values.bowelPattern);
    SetAmount(q.paramByName("parBEN_RYOU"), values.stoolAmount);
    // An empty remark is cleared rather than written as empty text, matching the "" for NULL that
    // the form uses.
    if (values.remark.isEmpty())
        q.paramByName("parOTHER").clear();
    else
        q.paramByName("parOTHER").setBlobText(values.remark);
    q.execSql();
}

} // namespace

ExcretionSave WriteExcretionDay(const Files& files, int nameCode, const QString& name, const QString& day,
                                const ExcretionDay& base, const ExcretionDay& values) {
    // A day with no row counts as all-space patterns, no amounts and an empty remark, which equals
    // the form's base for a new day, so every input is "changed only here".
    const ExcretionDay blank{QString(Hours, QChar(' ')), std::nullopt, QString(Hours, QChar(' ')), std::nullopt, {}};
    // Each attempt rereads under lock and merges again from the same base and input; a duplicate
    // key (another insert landed first) or a concurrent update retries, and the tenth failure or
    // any other error is rethrown.
    for (int attempt = 1;; ++attempt) {
        try {
            Query read(files.caseData.db, files.caseData.tr);
            const std::optional<ExcretionDay> theirs = ReadDay(read, nameCode, day, true);
            // The locking read is closed before StoreDay runs its own statement in the same
            // transaction; per ReadDay, the lock lasts until that transaction ends.
            read.close();
            ExcretionSave save = Merge(base, values, theirs.value_or(blank));
            StoreDay(files, nameCode, name, day, theirs.has_value(), save.stored);
            return save;
        } catch (const platform::db::DbError& e) {
            // Another workstation stored the day first (a new row, or a change committed while this
            // one waited): its row is read again and merged again.
            if (attempt >= 10 || !(platform::db::isDuplicateKey(e) || platform::db::isConcurrentUpdate(e)))
                throw;
        }
    }
}

// The parameter names are taken as they stand: parDate3 is the lower bound (firstDay) and parDate1
// the upper (lastDay). NULL becomes an invalid QVariant, so the caller can tell it from an empty
// pattern.
std::vector<QVariant> BowelPatternsBetween(const Files& files, int nameCode, const QString& firstDay,
                                           const QString& lastDay) {
    Query q(files.caseData.db, files.caseData.tr);
    for (const char* line : {" select  BEN_OUT                 ", " from HAISETU_DATA               ",
                             " where  ( DATE_ST between        ", "      :parDate3 and  :parDate1  )",
                             " and   NAME_CODE = :parNAME_CODE ", " order by DATE_ST desc             "})
        q.addSql(QString::fromLatin1(line));
    q.paramByName("parDate1").setString(lastDay);
    q.paramByName("parDate3").setString(firstDay);
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.open();
    std::vector<QVariant> patterns;
    for (; !q.eof(); q.next())
        patterns.push_back(q.field(0).isNull() ? QVariant() : QVariant(q.field(0).asString()));
    return patterns;
}

// close comes first because the query is reused with new SQL; both months match by LIKE on
// DATE_ST.
void OpenExcretionMonths(Query& q, int nameCode, const QString& thisMonth, const QString& previousMonth) {
    // The resident and the months go in as parameters, not spliced into the text.
    q.close();
    q.setSql("select distinct * from Haisetu_data where (NAME_CODE = :parNAME_CODE ) and (( DATE_ST Like "
             ":parThisMonth ) or ( DATE_ST Like :parPrevMonth )) order by DATE_ST desc");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.paramByName("parThisMonth").setString(thisMonth);
    q.paramByName("parPrevMonth").setString(previousMonth);
    q.open();
}

// clearSql is needed because addSql appends to what the query held; with group 0 there is no where
// at all, so NAMEYN and HAISET_YN do not filter.
void OpenExcretionRegister(Query& q, int group) {
    q.close();
    q.clearSql();
    q.addSql(" select * from NAME               ");
    if (group != 0) {
        q.addSql(" where GROUP_NO = :parGP_NO     ");
        q.addSql(" order by FURIGANA              ");
        q.paramByName("parGP_NO").setInteger(group);
    } else {
        q.addSql(" order by FURIGANA          ");
    }
    q.open();
}

void OpenExcretionSheetResidents(Query& q, int group) {
    q.close();
    q.clearSql();
    q.addSql(" select * from NAME               ");
    q.addSql(" where GROUP_NO = :parGP_NO     ");
    q.addSql(" and   HAISET_YN = \"Y\"          ");
    q.addSql(" order by FURIGANA              ");
    // The group is bound even when it is 0, so 0 selects rows whose GROUP_NO is 0, not every group
    // as in OpenExcretionRegister.
    q.paramByName("parGP_NO").setInteger(group);
    q.open();
}

// The new value comes from currentFlag as the caller saw it, not from the stored row; anything
// other than "Y", an empty text included, sets "Y".
void SwitchExcretionFlag(const Files& files, int nameCode, const QString& currentFlag) {
    Query q(files.name.db, files.name.tr);
    q.setSql(currentFlag == "Y" ? "update NAME set     HAISET_YN = \"N\"    where NAME_CODE = :parNAME_CODE"
                                : "update NAME set     HAISET_YN = \"Y\"    where NAME_CODE = :parNAME_CODE");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.execSql();
}

} // namespace store
