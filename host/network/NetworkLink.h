#pragma once
// The network between the games of a simulated match, as the relay plugin stand-in uses it.
//
// Every game's host has one NetworkLink. A link starts in a network of its own (so a lone game's
// relay hands messages back to that game); the owner of several hosts joins their links into one
// shared MatchNetwork. The relay plugin of each game opens its link with the game's clock when it
// loads, sends through it, and once per host tick takes what is due. A message sent to the network
// reaches every game whose relay is open, the sender's included, in the order sent, on a host tick
// that starts after it was sent: never within the tick (or the call) that sent it.
//
// For tests and the simulator a network can lose, duplicate, reorder and delay messages at set
// rates (all off by default). The fault decisions for one message and one receiving game come
// from a random stream that depends only on RelayFaults::seed, the message's place in sending
// order and the game's place in the network, so a run repeats them exactly whatever was sent in
// the messages or decided for others.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/SeededStream.h"

namespace host {

class Scheduler;

// Rates are chances per message and receiving game, from 0 (never) to 1 (always).
struct RelayFaults {
    double dropRate = 0.0;       // the game never gets the message
    double duplicateRate = 0.0;  // the game gets it twice
    double reorderRate = 0.0;    // it overtakes the message sent before it, if that one still waits
    double delayRate = 0.0;  // it arrives 1 to maxDelayTicks ticks late; later ones may overtake it
    int maxDelayTicks = 30;
    std::uint32_t seed = 1;
};

// What a network did, summed over all receiving games.
struct RelayCounters {
    std::uint64_t sent = 0;       // messages handed to the network
    std::uint64_t delivered = 0;  // messages handed to a game, duplicates included, forgeries not
    std::uint64_t dropped = 0;
    std::uint64_t duplicated = 0;
    std::uint64_t reordered = 0;
    std::uint64_t delayed = 0;
    // Messages queued for a game and not yet handed over: sent x receiving games = delivered +
    // dropped + inFlight - duplicated. Signed, so that a difference of two counts is one too.
    std::int64_t inFlight = 0;
};

// One message as a game receives it.
struct RelayDelivery {
    std::string envelope;
    int senderPlayerId = -1;  // the sending game's player id, -1 when it has none
    std::uint64_t sendIndex = 0;  // how many messages the network had been handed before this one
    // A forged delivery no game sent: the relay writes `forgedSender` as the sender field, or no
    // sender field at all when it holds nothing.
    bool forged = false;
    std::optional<std::uintptr_t> forgedSender;
};

class NetworkLink;

// The games of one match. Shared by their links; lives as long as one of them or its owner.
class MatchNetwork {
public:
    explicit MatchNetwork(RelayFaults faults = {});
    MatchNetwork(const MatchNetwork&) = delete;
    MatchNetwork& operator=(const MatchNetwork&) = delete;

    // Fault decisions start over from the new seed, message places counted from here.
    void SetFaults(const RelayFaults& faults);
    const RelayFaults& faults() const { return faults_; }
    const RelayCounters& counters() const { return counters_; }

    // Called for every message handed to the network, before any game can get it: what each game
    // sends, for whoever checks the senders. `envelope` is what is carried (a substitution's, where
    // there is one), `written` what the game handed over, which its own console speaks of.
    using SendListener =
        std::function<void(const std::string& envelope, const std::string& written, int senderPlayerId)>;
    void SetSendListener(SendListener listener) { sendListener_ = std::move(listener); }
    // Called for every message handed to the network, before the send listener: what it returns is
    // carried in the message's place, to every game and to the listener. A replay hands the games
    // the recorded contents this way. Must not throw: it runs inside the sending plugin's call.
    using Substitution = std::function<std::string(const std::string& envelope, int senderPlayerId)>;
    void SetSubstitution(Substitution substitution) { substitution_ = std::move(substitution); }

private:
    friend class NetworkLink;

    void AddMember(NetworkLink* link);
    void RemoveMember(NetworkLink* link);
    void Send(const std::string& envelope, int senderPlayerId);
    bool Chance(double rate);

    RelayFaults faults_;
    RelayCounters counters_;
    SeededStream engine_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t firstFaultySend_ = 0;  // counters_.sent at the last SetFaults
    std::vector<NetworkLink*> members_;
    SendListener sendListener_;
    Substitution substitution_;
};

class NetworkLink {
public:
    NetworkLink();
    ~NetworkLink();
    NetworkLink(const NetworkLink&) = delete;
    NetworkLink& operator=(const NetworkLink&) = delete;

    // Leaves the current network (dropping what waits for this game) and joins `network`.
    void Join(const std::shared_ptr<MatchNetwork>& network);
    // Back to a network of its own.
    void Leave();
    const std::shared_ptr<MatchNetwork>& network() const { return network_; }

    // ---- For the relay plugin -------------------------------------------------------------------
    // Only a game whose relay is open receives; closing drops what waits for it. `clock` is the
    // game's own and must outlive the open link.
    void OpenRelay(const Scheduler& clock) { clock_ = &clock; }
    void CloseRelay();
    bool relayOpen() const { return clock_ != nullptr; }
    void Send(const std::string& envelope, int senderPlayerId);
    // A relay fault: hands this game, on its next tick, a message that no game sent, with the sender
    // field given (see RelayDelivery::forgedSender). It reaches the game the way a sent one does,
    // listener included. False, and nothing handed, while this game's relay is closed.
    bool Forge(const std::string& envelope, std::optional<std::uintptr_t> senderField);
    // Called once per host tick: counts the tick and hands over the messages now due, in order.
    std::vector<RelayDelivery> TakeDue();

    // ---- For whoever checks a game against what it was sent ------------------------------------
    // Called for every message TakeDue hands over, in the order handed over (the relay sets
    // NETCODE_Message_In once for each, in that order, at once). Kept across Join and Leave.
    using DeliveryListener = std::function<void(const RelayDelivery&)>;
    void SetDeliveryListener(DeliveryListener listener) { listener_ = std::move(listener); }
    // The send index of the oldest message waiting for this game, forged ones included; nothing
    // when none waits. What the game is handed from now on has that index or a later one, or
    // is sent (or forged) later, with an index no lower than the network's count of sent messages.
    std::optional<std::uint64_t> OldestWaitingSend() const;

private:
    friend class MatchNetwork;

    struct Pending {
        std::uint64_t dueTick;  // the first of this link's ticks that may deliver it
        std::uint64_t sequence;
        double sentAt;  // this game's clock when it was sent
        RelayDelivery delivery;
    };

    double Now() const;
    static std::int64_t Carried(const std::vector<Pending>& messages);

    std::shared_ptr<MatchNetwork> network_;
    std::vector<Pending> inbox_;
    std::uint64_t tick_ = 0;
    const Scheduler* clock_ = nullptr;
    DeliveryListener listener_;
};

}  // namespace host
