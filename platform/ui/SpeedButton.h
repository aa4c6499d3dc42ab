// A speed button: a flat-framed button that can stay down. Buttons with the same group index under
// the same parent form a group in which at most one is down; with AllowAllUp a click on the down
// button releases it. Group index 0: an ordinary button that never stays down.
#pragma once
#include <QToolButton>

namespace platform::ui {

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);
    SpeedButton(const QString& text, QWidget* parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    int groupIndex() const { return groupIndex_; }
    void setGroupIndex(int index);

    // Shared by the whole group: setting it on one button sets it on its group.
    bool allowAllUp() const { return allowAllUp_; }
    void setAllowAllUp(bool allow);

    // The button stays down; putting it down releases the others of its group. Without a group the
    // button never stays down. Releasing the down button of a group without AllowAllUp is refused.
    bool downState() const { return isChecked(); }
    void setDownState(bool down);

    // The buttons of this button's group (itself included); empty without a group.
    QList<SpeedButton*> group() const;

protected:
    void nextCheckState() override; // a click: down, or released in an AllowAllUp group

private:
    int tag_ = 0;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};

} // namespace platform::ui
