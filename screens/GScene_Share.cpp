// Sharing a cleared stage: a screenshot of the screen (a large board shown whole) and a post
// handed to the host, which opens the platform's sharing.
#include "engine/platform/FileUtils.h"
#include "screens/GScene.h"
#include "rules/SharePost.h"
#include "platform/BuildSettings.h"
#include "platform/InterfaceJNI.h"
#include "platform/LocalizedText.h"
#include "progress/Statistics.h"
#include "settings/Init.h"

namespace {
// Wide and tall enough that the scroll view draws the whole overview unclipped.
const ember::Size kPictureViewSize{1310.f, 1500.f};
}  // namespace

void GScene::twitterClearTapped() {
    const bool wasNormalSize = !m_smallBoard && !m_zoomedOut && m_scrollView;
    if (!m_smallBoard && m_scrollView) {
        if (wasNormalSize) scKakudai(true);
        // The scroll view fits its content into a new view size; the board stays where the
        // overview put it.
        const ember::Vec2 kept = m_container ? m_container->getPosition() : ember::Vec2{};
        m_scrollView->setViewSize(kPictureViewSize);
        if (m_container) m_container->setPosition(kept);
    }

    const bool saved = Init::saveScreenShot();
    if (saved) {
        const std::string post = share::composePost(sharedGameManager()->m_mode, stats::wholeSeconds(m_playTime), isJapaneseText(),
                                                    mine::gamePageLink(InterfaceJNI::isAndroidPackageName() == 1));
        const std::string path = ember::FileUtils::shared().writablePath() + Init::kScreenShotFile;
        InterfaceJNI::sendCommand(InterfaceJNI::kTweetImageVerb, post + "@" + path);
    }
    // Without a new picture nothing goes out: the last one belongs to another clear.

    if (wasNormalSize) {
        m_scrollView->setViewSize({kViewportWidth, kViewportHeight});
        scKakudai(false);
    }
}
