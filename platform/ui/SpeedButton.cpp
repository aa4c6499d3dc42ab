/*
 * Builds grouped toggle buttons on QToolButton's checkable state, where being down is isChecked. A
 * group is found on demand by scanning the parent's direct SpeedButton children for the same
 * index, and the AllowAllUp flag is copied to every member. Clicks reach setDownState through
 * nextCheckState, which releases the other members before putting one down.
 */
#include "platform/ui/SpeedButton.h"

namespace platform::ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus); // speed buttons never take the focus
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

SpeedButton::SpeedButton(const QString& text, QWidget* parent) : SpeedButton(parent) {
    setText(text);
}

QList<SpeedButton*> SpeedButton::group() const {
    QList<SpeedButton*> out;
    if (groupIndex_ == 0)
        return out;
    // Without a parent, the button forms a group of one.
    if (!parentWidget())
        return {const_cast<SpeedButton*>(this)};
    for (SpeedButton* b : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->groupIndex_ == groupIndex_)
            out << b;
    }
    return out;
}

void SpeedButton::setGroupIndex(int index) {
    if (index < 0)
        index = 0;
    groupIndex_ = index;
    setCheckable(index != 0);
    if (index == 0) {
        setChecked(false);
        return;
    }
    // Joining a group: take its AllowAllUp, and do not bring a second down button into it.
    for (SpeedButton* b : group()) {
        if (b == this)
            continue;
        allowAllUp_ = b->allowAllUp_;
        if (isChecked() && b->isChecked())
            setChecked(false);
    }
}

void SpeedButton::setAllowAllUp(bool allow) {
    allowAllUp_ = allow;
    for (SpeedButton* b : group())
        b->allowAllUp_ = allow;
}

void SpeedButton::setDownState(bool down) {
    if (groupIndex_ == 0 || down == isChecked())
        return;
    if (!down) {
        // Without AllowAllUp the release is refused, so a click on the down button leaves it down.
        if (allowAllUp_)
            setChecked(false);
        return;
    }
    for (SpeedButton* b : group()) {
        if (b != this)
            b->setChecked(false);
    }
    setChecked(true);
}

void SpeedButton::nextCheckState() {
    if (groupIndex_ != 0)
        setDownState(!isChecked());
}

} // namespace platform::ui
