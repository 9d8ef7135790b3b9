/*
 * Records a sender's signals without moc slots: the constructor connects each signal by index to
 * an invented slot id past QObject's methods, qt_metacall turns a call of that id back into the
 * signal's position in m_signals, and format turns the call into text appended to m_texts. The
 * queries then filter or count those texts.
 */
#include "SignalRecorder.h"

#include <QTest>

namespace {
// Slot ids past QObject's own methods, one per recorded signal: the way
// QSignalSpy listens without a moc-generated slot.
const int kFirstSlot = QObject::staticMetaObject.methodCount();
} // namespace

SignalRecorder::SignalRecorder(QObject* sender, QObject* parent)
    : QObject(parent)
{
    const QMetaObject* meta = sender->metaObject();
    // Starting past QObject's own methods leaves out destroyed and objectNameChanged; only signals
    // the sender's classes add are recorded.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // A signal with default arguments has clones; the full one is enough.
        if (method.attributes() & QMetaMethod::Cloned)
            continue;
        // The slot id is the signal's index in m_signals plus kFirstSlot, which qt_metacall relies
        // on to find it again.
        QMetaObject::connect(sender, i, this, kFirstSlot + m_signals.size(), Qt::DirectConnection);
        m_signals.append(method);
    }
}

QStringList SignalRecorder::texts(const QString& signalName) const
{
    QStringList texts;
    for (const QString& text : m_texts) {
        // Matching the name with its opening parenthesis keeps "ready" from also taking
        // "readyRead(...)".
        if (text.startsWith(signalName + QLatin1Char('(')))
            texts << text;
    }
    return texts;
}

bool SignalRecorder::waitForCount(int count, int timeoutMs) const
{
    // Counts every recorded emission, not one signal's.
    return QTest::qWaitFor([&] { return m_texts.size() >= count; }, timeoutMs);
}

int SignalRecorder::qt_metacall(QMetaObject::Call call, int id, void** argv)
{
    // The base call handles QObject's own ids and shifts the rest so that 0 is kFirstSlot.
    id = QObject::qt_metacall(call, id, argv);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < m_signals.size())
        m_texts << format(m_signals.at(id), argv);
    // Returning the id less this class's slots keeps the qt_metacall chain convention.
    return id - m_signals.size();
}

QString SignalRecorder::format(const QMetaMethod& method, void** argv) const
{
    QStringList args;
    for (int i = 0; i < method.parameterCount(); ++i) {
        // argv[0] holds the return value, so the arguments start at 1.
        const void* arg = argv[i + 1];
        switch (method.parameterType(i)) {
        case QMetaType::Bool: args << (*static_cast<const bool*>(arg) ? "true" : "false"); break;
        case QMetaType::Int: args << QString::number(*static_cast<const int*>(arg)); break;
        case QMetaType::UInt: args << QString::number(*static_cast<const uint*>(arg)); break;
        case QMetaType::UChar: args << QString::number(*static_cast<const uchar*>(arg)); break;
        case QMetaType::UShort: args << QString::number(*static_cast<const ushort*>(arg)); break;
        case QMetaType::Float:
            // Seven significant digits, so 0.1f shows as 0.1.
            args << QString::number(double(*static_cast<const float*>(arg)), 'g', 7);
            break;
        case QMetaType::QString: args << *static_cast<const QString*>(arg); break;
        case QMetaType::QStringList:
            args << QLatin1Char('[') + static_cast<const QStringList*>(arg)->join(QLatin1Char('|'))
                        + QLatin1Char(']');
            break;
        // Any other type prints as its type name in angle brackets, such as <QByteArray>.
        default: args << QStringLiteral("<%1>").arg(QLatin1String(method.parameterTypes().at(i))); break;
        }
    }
    return QString::fromLatin1(method.name()) + QLatin1Char('(') + args.join(QLatin1Char(';'))
           + QLatin1Char(')');
}
