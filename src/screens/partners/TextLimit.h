#pragma once

class QPlainTextEdit;

// A multi-line box takes at most max characters, as a line box with its
// maxLength; what goes beyond is dropped where it was typed or pasted.
void LimitText(QPlainTextEdit *box, int max);
