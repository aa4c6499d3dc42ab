// Care-record tests on a disk that fills: the disk has room again before the test's folder goes.
#pragma once
#include "../CaseData.h"
#include "tests/support/disk_full/FullDisk.h"

class DiskFullTest : public CaseDataTest {
protected:
    void TearDown() override {
        testsupport::setFullDisk("");
        CaseDataTest::TearDown();
    }
};
