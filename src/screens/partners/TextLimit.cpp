/*
 * Enforces the limit after each change of the text, cutting first before the cursor and then at
 * the end.
 */
#include "TextLimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void LimitText(QPlainTextEdit *box, int max)
{
    if (!box)
        return;
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, max] {
        // characterCount includes the final paragraph separator, hence the 1: 258 characters with
        // a max of 255 give an excess of 3.
        const int excess = box->document()->characterCount() - 1 - max;
        if (excess <= 0)
            return;
        QTextCursor c = box->textCursor();
        const int drop = qMin(excess, c.position());
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, drop);
        // This emits textChanged again and runs the handler nested, so the length is counted anew
        // below.
        c.removeSelectedText();
        // Text set by the program may end beyond the cursor.
        if (box->document()->characterCount() - 1 > max) {
            c.movePosition(QTextCursor::End);
            c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, box->document()->characterCount() - 1 - max);
            c.removeSelectedText();
        }
    });
}
