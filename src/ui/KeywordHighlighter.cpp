/*
 * Builds one whole-word, case-insensitive pattern per keyword once, then paints each block the
 * document highlights red from start to end when any pattern matches it.
 */
#include "KeywordHighlighter.h"

KeywordHighlighter::KeywordHighlighter(QTextDocument* parent)
    : QSyntaxHighlighter(parent)
    , m_keywords{QStringLiteral("warning")}
{
    m_format.setForeground(QBrush(Qt::red));
    for (const QString& keyword : m_keywords)
        m_patterns << QRegularExpression(QStringLiteral("\\b%1\\b").arg(keyword),
                                         QRegularExpression::CaseInsensitiveOption);
}

void KeywordHighlighter::highlightBlock(const QString& text)
{
    for (const QRegularExpression& pattern : qAsConst(m_patterns)) {
        if (pattern.match(text).hasMatch()) {
            // One match is enough, so the remaining patterns are not tried.
            setFormat(0, text.length(), m_format);
            return;
        }
    }
}
