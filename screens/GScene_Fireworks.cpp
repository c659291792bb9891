// The clear fireworks: the particle systems of one entry of the effect table, each flying from
// its start offset to its end offset around a point 100 units above the screen's middle, then
// bursting there again and again until the screen goes away.
#include <algorithm>
#include <cstdio>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Actions.h"
#include "screens/GScene.h"
#include "screens/ParticleActions.h"

namespace {
constexpr int kFireworksZ = 40;
constexpr int kFireworksTag = 41;
constexpr float kPauseBetweenBursts = 0.5f;
}  // namespace

std::string GScene::fireworksFileName(int entry, int systems, int s) {
    char name[128];
    if (systems <= 1)
        std::snprintf(name, sizeof name, "fireworks%02d.plist", entry);
    else
        std::snprintf(name, sizeof name, "fireworks%02d_%d.plist", entry, s + 1);
    return name;
}

void GScene::dispMagicView(int table, int entry) {
    m_magic = std::make_unique<Magic>(table);
    const float speed = m_magic->getMagicSpeed(entry);
    const int n = m_magic->getMagicSystemNum(entry);
    const int systems = std::clamp(n, 1, Magic::kMaxSystems);
    // Whole units, as the table's offsets are.
    const int cx = static_cast<int>(m_visibleOrigin.x + m_visibleSize.width / 2);
    const int cy = static_cast<int>(m_visibleOrigin.y + m_visibleSize.height / 2 + 100);

    for (int s = 0; s < systems; ++s) {
        auto system = ember::ParticleSystem::create(fireworksFileName(entry, n, s));
        if (s == 0)
            m_fireworks = system;
        else
            m_moreFireworks[static_cast<size_t>(s) - 1] = system;
        if (n <= 1)
            system->setDuration(1.0f);
        else
            system->setPositionType(ember::ParticlePositionType::Grouped);
        system->setPosition(static_cast<float>(cx + m_magic->getMagicStartPosX(entry, s)),
                            static_cast<float>(cy + m_magic->getMagicStartPosY(entry, s)));
        addChild(system, kFireworksZ, kFireworksTag);
        const ember::Vec2 end{static_cast<float>(cx + m_magic->getMagicSystemPosX(entry, s)),
                              static_cast<float>(cy + m_magic->getMagicSystemPosY(entry, s))};
        system->runAction(ember::RepeatForever::create(ember::Sequence::create(
            {ParticleStop::create(), ParticleReset::create(), ember::MoveTo::create(speed, end),
             ParticleStop::create(), ember::DelayTime::create(kPauseBetweenBursts)})));
    }
}
