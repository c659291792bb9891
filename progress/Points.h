// The player's point total and title number: one value each for the whole game (not per mode).
#pragma once

namespace points {

int getPoint();             // "KEY_TOTAL_POINT", default 0; never negative
void setPoint(int total);   // stored as given, flushed
int getTitleNo();           // "KEY_TITLE_NO", default 1 (a new player's title), held to the title table
// titleNo held to 0..tableCount-1 (only to >= 0 when there is no table).
int clampTitleNo(int titleNo, int tableCount);
void setTitleNo(int titleNo);

}  // namespace points
