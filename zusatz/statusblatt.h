#pragma once
// The workbook's sheet "Status": each person's counts of choices and
// rejections, the status groups and what they mean.

#include "zusatz/mappenblatt.h"

void StatusblattSchreiben(Mappe& mappe, const Formate& f, const Laufergebnis& e);
