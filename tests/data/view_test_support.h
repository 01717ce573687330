#pragma once
// Shared pieces of the view tests: the sample tables loaded once per suite, a trace that keeps its
// lines, and held records made in one line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player_store_records.h"
#include "data/repository.h"
#include "data/view_trace.h"
#include "host/engine/engine_services.h"
#include "data_test_support.h"

namespace data::testing {

class SampleViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sample_ = loadSample().release(); }
    static void TearDownTestSuite()
    {
        delete sample_;
        sample_ = nullptr;
    }

    static const Repository& repo() { return *sample_->repository; }

    ViewTrace trace()
    {
        return ViewTrace{[this](const std::string& line) { lines.push_back(line); }, false};
    }
    bool traced(const std::string& part) const
    {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    static inline LoadedSet* sample_ = nullptr;
};

// A scratch resource folder with its picture services, and a trace that keeps its lines.
class PictureTest : public ::testing::Test {
protected:
    PictureTest() : engine(dir.path()) {}

    ViewTrace trace(bool debugBuild = false)
    {
        return ViewTrace{[this](const std::string& line) { lines.push_back(line); }, debugBuild};
    }

    ScratchDir dir;
    host::EngineServices engine;
    std::vector<std::string> lines;
};

inline HeldCard heldCard(long long id, long long code, long long lvl = 1, bool inLineup = false, long long soulLvl = 0)
{
    HeldCard c;
    c.id = id;
    c.cardCode = code;
    c.lvl = lvl;
    c.hsingFlag = inLineup;
    c.soulLvl = soulLvl;
    return c;
}

} // namespace data::testing
