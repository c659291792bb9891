// The player's point total and title number: one value each for the whole game (not per mode).
#pragma once

namespace points {

int getPoint();             // "KEY_TOTAL_POINT", default 0
void setPoint(int total);   // stored as given, flushed
int getTitleNo();           // "KEY_TITLE_NO", default 1 (a new player's title)
void setTitleNo(int titleNo);

}  // namespace points
