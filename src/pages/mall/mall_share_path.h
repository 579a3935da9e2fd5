#pragma once

#include <QString>

// The page path of the shop's home in the mini-program: the firm and the server area it is
// served from. Whoever credits orders to a salesperson appends "&ownerId=" and the id.
QString mallHomePagePath();
