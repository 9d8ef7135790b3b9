/*
 * A message dialog with an optional icon, OK and Cancel, and an optional countdown in seconds. The
 * constructor starts a one-second repeating timer when seconds is positive. updateCountdown
 * decrements the remaining count and refreshes the text through showText. Reaching zero rejects
 * the dialog.
 */
#include "AutoCloseDialog.h"

#include "ZevoResources.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

AutoCloseDialog::AutoCloseDialog(const QString& title, const QString& text, const QIcon& icon, int seconds,
                                 const QString& okText, const QString& cancelText, QWidget* parent)
    : QDialog(parent)
    , m_text(text)
    , m_remaining(seconds)
{
    initZevoResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon/about.png")));
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_iconLabel = new QLabel(this);
    m_messageLabel = new QLabel(this);
    // Messages carry paths and file texts that may hold device names.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);

    auto* messageRow = new QHBoxLayout;
    // A null icon hides the icon label and keeps it out of the row, so the message takes the full
    // width.
    if (!icon.isNull()) {
        m_iconLabel->setPixmap(icon.pixmap(48, 48, QIcon::Normal, QIcon::Off));
        messageRow->addWidget(m_iconLabel, 0, Qt::AlignTop);
    } else {
        m_iconLabel->hide();
    }
    messageRow->addWidget(m_messageLabel, 1, Qt::AlignTop);

    // Empty button texts fall back to the translated OK and Cancel.
    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), okText.isEmpty() ? tr("OK") : okText);
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")),
                                   cancelText.isEmpty() ? tr("Cancel") : cancelText);
    ok->setMinimumWidth(80);
    cancel->setMinimumWidth(80);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(messageRow);
    layout->addWidget(buttons);

    // With seconds zero or negative no timer exists, and showText then shows the bare message.
    if (seconds > 0) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &AutoCloseDialog::updateCountdown);
        m_timer->start();
    }
    showText();
    setMinimumSize(580, 80);
}

void AutoCloseDialog::updateCountdown()
{
    --m_remaining;
    // For seconds = 3 the text reads (3s), then (2s) and (1s) on the next ticks, and the third
    // tick rejects the dialog.
    if (m_remaining <= 0) {
        if (m_timer)
            m_timer->stop();
        reject();
        return;
    }
    showText();
}

void AutoCloseDialog::showText()
{
    // A non-null m_timer is what marks a counting dialog.
    if (m_timer)
        m_messageLabel->setText(m_text + QStringLiteral(" (%1s)").arg(m_remaining));
    else
        m_messageLabel->setText(m_text);
}
