/*
 * Defines one inline function that returns tt of a literal.
 */
#pragma once
inline QString later() { return tt("全部"); }
