#pragma once

// The editors of the three timed promotions, for the shop's widget editors that open them.
#include "pages/mall/promote/limit_info_page.h"
#include "pages/mall/promote/reach_info_page.h"
#include "pages/mall/promote/special_info_page.h"
