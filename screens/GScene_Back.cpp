// The back key once a stage has ended. On a phone back is the key a player reaches for on every
// screen, so it never falls dead here: on the ended board it moves on as a tap there does (the
// popups of what the game earned begin), an open popup answers it itself, and on the result
// screen it leaves for the title menu as the game-over result screen's button does, with the
// same advertisements on the way (after a clear too: back is the way out, not on).
#include "screens/GScene.h"

void GScene::startResultSequence() {
    if (!m_play.ended() || m_popupScheduled) return;
    schedule([this](float dt) { popupControl(dt); }, 0.01f, "popupControl");
    m_popupScheduled = true;
}

bool GScene::resultScreenShown() const { return m_popupScheduled && m_popupStep > m_popupCount; }

void GScene::backAfterTheEnd() {
    if (resultScreenShown())
        TopCallback(nullptr);
    else
        startResultSequence();
}
