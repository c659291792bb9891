// The game's JSON tables: stage, title, achievement and effect tables read from the same bytes.
// No exception may leave a reader, and whatever they answer stays inside their documented ranges.
#include <cstdlib>

#include "data/JsonFile.h"
#include "data/Magic.h"
#include "data/Performance.h"
#include "data/Stage.h"
#include "data/Title.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::beginRun();
    const std::string text(fuzzsupport::bytesOf(data, size));
    picojson::value root;
    jsonfile::parse(text, root);
    for (const char* name : {"stage_easy.json", "title_en.json", "performance_easy_en.json", "magic.json"})
        fuzzsupport::writeScratch(name, text);
    for (int stage = 0; stage <= 11; ++stage) {
        Stage s(stage, 1);
        const int x = s.getBanmenX(), y = s.getBanmenY(), bombs = s.getBomb();
        if (x < 1 || y < 1 || x > Stage::kMaxSide || y > Stage::kMaxSide || bombs < 0 || bombs > x * y) std::abort();
    }
    Title title(1);
    for (int n = -1; n <= title.count() + 1; ++n) {
        title.getTitle(n);
        title.getTitleSub(n);
        title.getNextPoint(n, 100);
        title.pointOf(n);
    }
    title.getNextTitleNo(0);
    title.getNextTitleNo(1 << 30);
    Performance performance(1);
    for (int i = -1; i <= performance.getAllCount() + 2; ++i) {
        performance.getPerformance(i);
        performance.getPt(i);
    }
    Magic magic(1);
    for (int entry = -1; entry <= Magic::kEntries + 1; ++entry) {
        const int systems = magic.getMagicSystemNum(entry);
        if (systems < 0 || systems > Magic::kMaxSystems) std::abort();
        for (int s = -1; s <= Magic::kMaxSystems; ++s) {
            // Offsets stay within the documented bound, so the screen's centre plus one cannot overflow.
            for (int offset : {magic.getMagicStartPosX(entry, s), magic.getMagicStartPosY(entry, s),
                               magic.getMagicSystemPosX(entry, s), magic.getMagicSystemPosY(entry, s)})
                if (offset < -100000 || offset > 100000) std::abort();
        }
        magic.getMagicSpeed(entry);
        magic.getExplain(entry);
        magic.getTweetExplain(entry);
    }
    return 0;
}
