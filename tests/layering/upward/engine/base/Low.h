// A low-layer header that reaches up to a screen: the layering check must refuse it.
#pragma once
#include "screens/Screen.h"
