#pragma once

class QComboBox;

// The font sizes of the text dialogs, in list order: "16x32", then "8x16"; the first chosen.
void fillFontList(QComboBox* list);
