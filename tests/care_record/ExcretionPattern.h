// A day's excretion pattern as stored: one character for each of the 24 hours, blank where nothing.
#pragma once
#include <QChar>
#include <QString>
#include <map>

inline QString Blanks() {
    return QString(24, QChar(' '));
}

// The pattern with the characters of the given hours (1-based) set.
inline QString Pattern(const std::map<int, QChar>& hours) {
    QString s = Blanks();
    for (const auto& [hour, c] : hours)
        s[hour - 1] = c;
    return s;
}
