// The keyboard on the screens around the board: Tab, Shift+Tab and the arrows move a focus ring
// between the buttons a tap could press, Enter or Space presses the focused one (the first key
// only shows the ring). A layer that covers another (the review prompt, a popup) takes every
// key, so that nothing under it moves (a popup's keys are in PopupLayer.cpp). What each button
// does is its tap's, unchanged.
#include "screens/HelpLayer.h"
#include "screens/RecordLayer.h"
#include "screens/ReviewLayer.h"
#include "screens/Top.h"

bool Top::onKeyDown(ember::Key key) { return m_focus.handle(key); }

bool RecordLayer::onKeyDown(ember::Key key) { return m_focus.handle(key); }

bool HelpLayer::onKeyDown(ember::Key key) { return m_focus.handle(key); }

bool ReviewLayer::onKeyDown(ember::Key key) {
    m_focus.handle(key);
    return true;
}
