// The boxes of a save on a disk that fills under its commit: recorded, and, when asked, the disk has
// room again as the first error box shows (staff read it and make room).
#pragma once
#include "tests/support/disk_full/FullDisk.h"

#include "platform/ui/Messages.h"

namespace testsupport {

class RoomAtErrorBox : public platform::ui::ScopedMessageRecorder {
public:
    bool makeRoom = false; // cleared once the room is made

    platform::ui::Answer showWithDetails(platform::ui::MessageKind kind, const QString& text,
                                         const QString& details) override {
        if (makeRoom && kind == platform::ui::MessageKind::Error) {
            makeRoom = false;
            setFullDisk("");
        }
        return ScopedMessageRecorder::showWithDetails(kind, text, details);
    }
};

} // namespace testsupport
