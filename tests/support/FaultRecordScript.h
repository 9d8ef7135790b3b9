#pragma once

#include "PeerAsdu.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

// One fault record that the scripted relay hands over step by step, each
// answer to the request that asks for it, the way the device does: the
// list, the selection, the tags in three answers, per channel its ready
// answer, its values in ASDUs of valuesPerAsdu and its end, the channel
// names (groups 16 and 17) and the DC parameters (setting group 80).
// At one chosen step it can instead stay silent, drop the link, or answer
// short (cut after kShortLength bytes) or garbled (every byte inverted);
// the fault strikes once.
struct FaultRecordScript
{
    enum Step {
        NoStep,
        List,
        Selection,
        DataReady,    // ASDU 28
        OriginalTags, // first ASDU 29
        ChangedTags,  // second ASDU 29
        TagsEnd,      // ASDU 31, order 0x28
        ChannelReady, // ASDU 27
        ChannelValues, // ASDU 30
        ChannelEnd,   // ASDU 31, order 0x25
        AnalogNames,
        DigitalNames,
        GroupSelect,  // the confirmation of setting group 80
        GroupValues,
    };
    enum Fault { NoFault, Silent, DropLink, Short, Garbled };
    // A stream takes an answer of a type whose length its bytes do not
    // tell once this much has come, so it goes on to the next.
    static constexpr int kShortLength = 8;

    struct Channel
    {
        float primary = 100.0f;
        float secondary = 1.0f;
        float reference = 0.01f; // the engine's factor is its inverse
        QList<qint16> values;
    };

    bool stepwise = false; // false: the all-at-once answers the engine's tests use

    QList<PeerAsdu::Fault> list;
    quint16 selectedFan = 0; // the FAN the selection answer carries; 0: the one asked for
    quint16 nof = 1;
    quint16 elements = 0;
    quint16 interval = 1000;
    uchar hour = 0;
    uchar minute = 0;
    quint16 msecond = 0;
    int channelCount = -1; // the NOC sent; -1: the number of channels
    QList<uchar> originalStates;
    QList<PeerAsdu::Tag> changes;
    QList<Channel> channels;
    int valuesPerAsdu = 100;
    QStringList analogNames;
    QStringList digitalNames;
    QList<float> dcValues; // the values of setting group 80

    Step faultStep = NoStep;
    Fault fault = NoFault;
    int faultChannel = 0; // for the channel steps: the channel (from 1) it strikes; 0: the first

    // Where the relay is in the transfer; the relay keeps it.
    struct Progress
    {
        int tagAnswer = 0;  // the next of the three tag answers
        int channel = 0;    // the channel the last ready answer was for
        int sent = 0;       // its values sent so far
        bool dropLink = false;
    };

    void failAt(Step step, Fault kind, int channel = 0)
    {
        faultStep = step;
        fault = kind;
        faultChannel = channel;
    }
};
