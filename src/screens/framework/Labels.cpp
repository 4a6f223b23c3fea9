/*
 * Turns a widget's tag into its caption, tooltip and state. A pass over a form visits its
 * descendants, picks the treatment by the first three letters of each object name, and resolves
 * the tag through one of two file-wide sources. A source has to be set before the pass, or the
 * texts come back empty.
 */
#include "Labels.h"
#include "CFVisib.h"

#include <QMetaProperty>
#include <QWidget>

namespace {
const CFVisib *g_store = nullptr;
LabelLookup g_lookup;

const CFVisSection *findEntry(const QString &key)
{
    // A set lookup hides the store completely: a key it does not know is not searched for in the
    // store.
    if (g_lookup)
        return g_lookup(key);
    return g_store ? g_store->Find(key) : nullptr;
}

// Labels and buttons show "text", frames "title".
void setCaption(QWidget *control, const QString &text)
{
    const QMetaObject *mo = control->metaObject();
    // The first writable property of the two wins; a control with neither keeps its look.
    for (const char *name : {"text", "title"}) {
        const int i = mo->indexOfProperty(name);
        if (i >= 0 && mo->property(i).isWritable()) {
            mo->property(i).write(control, text);
            return;
        }
    }
}

const QStringList &labelPrefixes()
{
    static const QStringList p{QStringLiteral("cim"), QStringLiteral("lbl"), QStringLiteral("cmd"),
                               QStringLiteral("chk"), QStringLiteral("opt"), QStringLiteral("grd"),
                               QStringLiteral("ins"), QStringLiteral("upd")};
    return p;
}
}

void SetLabelStore(const CFVisib *store) { g_store = store; }
void SetLabelLookup(LabelLookup lookup) { g_lookup = std::move(lookup); }

QString ControlTag(const QWidget *control) { return control->property("tag").toString(); }
void SetControlTag(QWidget *control, const QString &tag) { control->setProperty("tag", tag); }

QString LabelText(QWidget *control, bool caption)
{
    const QString key = ControlTag(control);
    if (key.isEmpty())
        return QString();
    const CFVisSection *e = findEntry(key);
    if (!e)
        return QString();
    return caption ? e->Tartalom : e->Magyarazat;
}

quint8 ControlPermis(const QString &) { return 2; }

void LabelSet(QWidget *control)
{
    if (!control)
        return;
    const QString prefix = control->objectName().left(3);
    if (labelPrefixes().contains(prefix)) {
        const QString caption = LabelText(control, true);
        // An empty caption leaves the form's own text standing, and grids get just the tooltip.
        // For a "cim" control the entry "Név" is shown as "Név:".
        if (!caption.isEmpty() && prefix != QLatin1String("grd"))
            setCaption(control, prefix == QLatin1String("cim") ? caption + QLatin1Char(':') : caption);
        // Unlike the caption, the tooltip is written even when empty, so a missing entry clears
        // it.
        control->setToolTip(LabelText(control, false));
        switch (ControlPermis(ControlTag(control))) {
        case 2:
            control->setEnabled(true);
            control->setVisible(true);
            break;
        case 1:
            control->setEnabled(false);
            control->setVisible(true);
            break;
        case 0:
            control->setVisible(false);
            break;
        default:
            break;
        }
    } else if (prefix == QLatin1String("txt")) {
        // The key is used up here: the caption, or an empty text when there is no entry, takes its
        // place in the tag. A second pass would look up that caption as if it were a key.
        if (!ControlTag(control).isEmpty())
            SetControlTag(control, LabelText(control, true));
    }
}

void LabelSetAll(QWidget *form)
{
    if (!form)
        return;
    const auto controls = form->findChildren<QWidget *>();
    for (QWidget *w : controls)
        LabelSet(w);
}
