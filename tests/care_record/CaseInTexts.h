// The confirmations of the care-record input, as the tests expect them.
#pragma once
#include <QString>

inline const QString Saved = QStringLiteral("介護記録を入力しました。");
inline const QString VitalSaved = QStringLiteral("バイタル情報を入力しました。");
