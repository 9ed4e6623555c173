#pragma once
// Position columns 2.13 and 2.14: each person's component of the eigenvector
// of the largest real eigenvalue, of the value matrix and of the reset matrix.

void spalten213und214();
