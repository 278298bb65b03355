#pragma once

#include <QPushButton>

/// A touch key whose caption wraps onto more lines instead of widening the
/// key, so long captions ("BACK SPACE", department names) stay whole on a
/// small display. Its size hint asks for room for the longest word.
class TouchKey : public QPushButton {
    Q_OBJECT

public:
    explicit TouchKey(const QString& caption = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// Where the caption is drawn: the key less its border and padding, and
    /// less the note's line when there is one.
    QRect captionArea() const;
    /// A short second text in a smaller type along the bottom of the key (a
    /// product's price under its name).
    void setNote(const QString& note);
    QString note() const { return m_note; }

    static constexpr int MinimumSide = 48;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect contentsArea() const;
    QFont noteFont() const;
    QString m_note;
};
