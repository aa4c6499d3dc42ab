/*
 * Defines the blank-entry exception and the check that throws it.
 */
#include "store/BlankText.h"

namespace store {

BlankText::BlankText() : std::invalid_argument("空白だけの入力は登録できません。何も登録していません。") {}

void RefuseBlank(const QString& text) {
    if (text.trimmed().isEmpty())
        throw BlankText();
}

} // namespace store
