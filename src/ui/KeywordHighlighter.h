#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

// Colours every line that holds one of its keywords as a whole word, in any
// letter case, red from end to end.
class KeywordHighlighter : public QSyntaxHighlighter
{
public:
    explicit KeywordHighlighter(QTextDocument* parent);

protected:
    void highlightBlock(const QString& text) override;

private:
    QStringList m_keywords;
    QVector<QRegularExpression> m_patterns;
    QTextCharFormat m_format;
};
