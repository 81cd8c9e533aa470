// The picture of a civilization's logo: the race data names it, and only its plain last name is
// taken, inside the race pictures folder. Empty when the name is not a plain file name.
#pragma once

#include <string>

class classCivilization;

std::string CivilizationLogoPicture(const classCivilization* civ);
