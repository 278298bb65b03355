/*
 * A push button that draws its own caption, wrapped inside the style's contents rectangle, with an
 * optional smaller note pinned to the bottom-right corner. sizeHint, captionArea and paintEvent
 * all take the note's line height off the same contents area. setNote asks for a new layout and a
 * repaint, so the reserved line appears or goes away at once.
 */
#include "core/screens/touchkey.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TouchKey::TouchKey(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Expanding both ways so a grid of keys fills its space; sizeHint is only the preferred size.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRect TouchKey::contentsArea() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QFont TouchKey::noteFont() const
{
    QFont f = font();
    // Four fifths of the caption's real pixel size, but never under 10: a 20px caption gives a
    // 16px note, an 11px one gives 8, raised to 10.
    f.setPixelSize(std::max(10, QFontInfo(f).pixelSize() * 4 / 5));
    return f;
}

QRect TouchKey::captionArea() const
{
    QRect area = contentsArea();
    if (!m_note.isEmpty())
        area.setBottom(area.bottom() - QFontMetrics(noteFont()).height());
    return area;
}

void TouchKey::setNote(const QString& note)
{
    m_note = note;
    updateGeometry();
    update();
}

QSize TouchKey::sizeHint() const
{
    // The longest word on one line, the caption's lines one above the other,
    // plus whatever border and padding the style puts around them.
    const QFontMetrics fm(font());
    int widest = 0;
    const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words)
        widest = std::max(widest, fm.horizontalAdvance(word));
    // Two lines only when there are several words and the whole caption is wider than twice its
    // widest word. For example, words of 40px and 60px in a 105px caption: 105 is not over 120, so
    // one line.
    const int lines = std::max<qsizetype>(1, words.size() > 1 && fm.horizontalAdvance(text()) > 2 * widest ? 2 : 1);
    // A fixed 200x200 probe: the style's border and padding are read as the difference between it
    // and its contents rectangle, independent of the key's current size.
    const QRect outer(0, 0, 200, 200);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = outer;
    const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int extraW = outer.width() - inner.width();
    const int extraH = outer.height() - inner.height();
    const int noteH = m_note.isEmpty() ? 0 : QFontMetrics(noteFont()).height();
    // expandedTo keeps the hint at least MinimumSide square, 48x48, even for a short caption.
    return QSize(widest + extraW + 2, lines * fm.height() + noteH + extraH + 2).expandedTo(minimumSizeHint());
}

QSize TouchKey::minimumSizeHint() const
{
    return {MinimumSide, MinimumSide};
}

void TouchKey::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The text is cleared so the style draws only the frame and background; the caption is drawn
    // next, with word wrap, inside captionArea.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.drawItemText(captionArea(), Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(),
                   QPalette::ButtonText);
    if (!m_note.isEmpty()) {
        p.setFont(noteFont());
        // The note uses the full contentsArea, so bottom alignment puts it in the strip that
        // captionArea left free.
        p.drawItemText(contentsArea(), Qt::AlignRight | Qt::AlignBottom, palette(), isEnabled(), m_note,
                       QPalette::ButtonText);
    }
}
