/*
 * Defines the one mutable member; the constexpr tables need no definition here.
 */
#include "store/Const.h"

int Const::RUBY_WEAPON_INDEX = 8;
