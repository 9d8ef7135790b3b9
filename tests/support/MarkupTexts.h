#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>

// Device texts written as markup, for the places that show them. Taken as
// rich text they would restyle the widget (a big font) and load a local
// picture (a tall image); shown as they stand they take one line.
struct MarkupTexts
{
    static QString model() { return QStringLiteral("<font size=7>X</font>"); }

    // A picture of picturePx x picturePx in folder, named by the version.
    static QString version(const QString& folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("picture.png"));
        QImage picture(kPicturePx, kPicturePx, QImage::Format_RGB32);
        picture.fill(QColor(Qt::magenta));
        picture.save(path);
        return QStringLiteral("<img src=\"%1\">").arg(path);
    }

    // The label takes its text as plain text and lays it out one line high.
    static bool labelShowsAsItStands(const QLabel* label)
    {
        return label->textFormat() == Qt::PlainText && oneLineHigh(label->sizeHint().height(), label->fontMetrics());
    }

    // The view's delegate lays the row out without the picture: as plain
    // text, wrapped over a few lines at most.
    static bool rowShowsAsItStands(const QAbstractItemView* view, int row)
    {
        return view->sizeHintForRow(row) < kPicturePx;
    }

    static constexpr int kPicturePx = 160;

    // What a button, tab or action shows of its text: "&&" as one "&", and
    // a single "&" not at all (it marks the letter of a shortcut).
    static QString shownOnButton(const QString& text)
    {
        QString shown;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                    shown += text.at(++i);
                continue;
            }
            shown += text.at(i);
        }
        return shown;
    }

    // Names of the device with one "&", two, and a doubled one.
    static QStringList ampersandNames()
    {
        return {QStringLiteral("Trip&Close"), QStringLiteral("A&B&C"), QStringLiteral("M&&N")};
    }

private:
    // Room for a line of the font and the fallback font of the symbols,
    // far below the big font or the picture.
    static bool oneLineHigh(int height, const QFontMetrics& metrics) { return height < 2 * metrics.height(); }
};
