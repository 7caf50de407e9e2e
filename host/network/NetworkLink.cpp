/*
 * Carries messages between the games of a match and decides when each one arrives. A send is
 * fanned out at once: every member whose relay is open gets its own queued entry, stamped with
 * that receiver's tick and clock after the fault draws. Nothing leaves an inbox until its owner
 * calls TakeDue, which advances the tick, picks the due entries and puts them in order. The
 * network keeps plain pointers to its links while the links share ownership of it, so joining,
 * leaving and destruction must keep the member list and the in-flight count in step.
 */
#include "NetworkLink.h"

#include <algorithm>
#include <utility>

#include "../Scheduler.h"

namespace host {

MatchNetwork::MatchNetwork(RelayFaults faults) : faults_(faults), engine_(faults.seed) {}

// Queued messages keep the ticks they were given; only later sends use the new rates. If 40
// messages were sent before this call, the one with send index 42 draws as place 2.
void MatchNetwork::SetFaults(const RelayFaults& faults) {
    faults_ = faults;
    firstFaultySend_ = counters_.sent;
}

void MatchNetwork::AddMember(NetworkLink* link) { members_.push_back(link); }

// Later members move down one place, which changes the random streams their fault decisions come
// from.
void MatchNetwork::RemoveMember(NetworkLink* link) {
    members_.erase(std::remove(members_.begin(), members_.end(), link), members_.end());
}

// The negated test also turns a NaN rate into false. A draw divided by 2^32 lies in [0, 1), so a
// rate of 0.25 passes for draws below 1073741824.
bool MatchNetwork::Chance(double rate) {
    if (!(rate > 0.0)) return false;
    if (rate >= 1.0) return true;
    // Spelled out rather than a standard distribution, whose results may differ between libraries.
    return static_cast<double>(engine_()) / 4294967296.0 < rate;
}

void MatchNetwork::Send(const std::string& sent, int senderPlayerId) {
    std::string substitute;
    if (substitution_) substitute = substitution_(sent, senderPlayerId);
    const std::string& envelope = substitution_ ? substitute : sent;
    const std::uint64_t sendIndex = counters_.sent++;
    if (sendListener_) sendListener_(envelope, sent, senderPlayerId);
    // Seeding a message's stream costs more than carrying it: seeded only when a fault is drawn from
    // it (a rate of 0 or 1 draws nothing, a delay draws its length).
    const auto drawn = [](double rate) { return rate > 0.0 && rate < 1.0; };
    const bool drawsFaults = drawn(faults_.dropRate) || drawn(faults_.duplicateRate) ||
                             drawn(faults_.reorderRate) || faults_.delayRate > 0.0;
    // Closed members are skipped but still hold their place, so a game that closes its relay
    // doesn't shift the draws of the others.
    for (size_t place = 0; place < members_.size(); ++place) {
        NetworkLink* member = members_[place];
        if (!member->relayOpen()) continue;
        // Places count from the last SetFaults, which starts the decisions over from its seed.
        const std::uint64_t messagePlace = sendIndex - firstFaultySend_;
        if (drawsFaults) {
            engine_ = SeededStream({faults_.seed, static_cast<std::uint32_t>(messagePlace),
                                    static_cast<std::uint32_t>(messagePlace >> 32), static_cast<std::uint32_t>(place)});
        }
        if (Chance(faults_.dropRate)) {
            ++counters_.dropped;
            continue;
        }
        NetworkLink::Pending message{
            member->tick_ + 1, nextSequence_++, member->Now(), {envelope, senderPlayerId, sendIndex, false, std::nullopt}};
        if (Chance(faults_.delayRate)) {
            const auto spread = static_cast<std::uint32_t>(std::max(1, faults_.maxDelayTicks));
            // With the receiver at tick 10 and maxDelayTicks 30, the due tick goes from 11 to
            // somewhere in 12 to 41.
            message.dueTick += 1 + engine_() % spread;
            ++counters_.delayed;
        }
        auto& inbox = member->inbox_;
        // The chance is drawn before the inbox is looked at, so the duplicate decision below uses
        // the same draw whether or not anything waits.
        if (Chance(faults_.reorderRate) && !inbox.empty()) {
            // Take the place of the message queued last, which moves behind this one.
            auto last = std::max_element(
                inbox.begin(), inbox.end(),
                [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
            // If the waiting entry has due tick 12 and sequence 5 and the new one 13 and 6, they
            // trade both values, and the new one is handed over first.
            std::swap(message.dueTick, last->dueTick);
            std::swap(message.sequence, last->sequence);
            ++counters_.reordered;
        }
        inbox.push_back(message);
        ++counters_.inFlight;
        // The copy shares the due tick left by the delay and reorder steps, but its fresh sequence
        // sorts it behind the original.
        if (Chance(faults_.duplicateRate)) {
            NetworkLink::Pending copy = message;
            copy.sequence = nextSequence_++;
            inbox.push_back(std::move(copy));
            ++counters_.duplicated;
            ++counters_.inFlight;
        }
    }
}

// Messages the network carries for a game; a forged one is the forger's, counted by it alone, so
// that the network's totals keep adding up.
std::int64_t NetworkLink::Carried(const std::vector<Pending>& messages) {
    return std::count_if(messages.begin(), messages.end(), [](const Pending& p) { return !p.delivery.forged; });
}

NetworkLink::NetworkLink() : network_(std::make_shared<MatchNetwork>()) {
    network_->AddMember(this);
}

NetworkLink::~NetworkLink() {
    network_->RemoveMember(this);
    // The network may outlive this link, so entries that will never be delivered must leave its
    // count.
    network_->counters_.inFlight -= Carried(inbox_);
}

// Rejoining the current network keeps the inbox. The tick, clock and listener carry over to a new
// one, so an open relay stays open.
void NetworkLink::Join(const std::shared_ptr<MatchNetwork>& network) {
    if (network == network_) return;
    network_->RemoveMember(this);
    network_->counters_.inFlight -= Carried(inbox_);
    inbox_.clear();
    network_ = network ? network : std::make_shared<MatchNetwork>();
    network_->AddMember(this);
}

void NetworkLink::Leave() { Join(nullptr); }

void NetworkLink::CloseRelay() {
    clock_ = nullptr;
    network_->counters_.inFlight -= Carried(inbox_);
    inbox_.clear();
}

double NetworkLink::Now() const { return clock_ != nullptr ? clock_->Now() : 0.0; }

void NetworkLink::Send(const std::string& envelope, int senderPlayerId) {
    network_->Send(envelope, senderPlayerId);
}

// Goes straight into this inbox, past the fault draws and the send listener. It borrows the
// current sent count as its index without raising it, so the next real send has the same index.
bool NetworkLink::Forge(const std::string& envelope, std::optional<std::uintptr_t> senderField) {
    if (!relayOpen()) return false;
    RelayDelivery delivery{envelope, -1, network_->counters_.sent, true, senderField};
    inbox_.push_back({tick_ + 1, network_->nextSequence_++, Now(), std::move(delivery)});
    return true;
}

// Scans the whole inbox because delays and reordering leave it in no order of send index.
std::optional<std::uint64_t> NetworkLink::OldestWaitingSend() const {
    std::optional<std::uint64_t> oldest;
    for (const Pending& message : inbox_)
        if (!oldest || message.delivery.sendIndex < *oldest) oldest = message.delivery.sendIndex;
    return oldest;
}

std::vector<RelayDelivery> NetworkLink::TakeDue() {
    // Counted even when nothing waits, since due ticks are set relative to this number.
    ++tick_;
    if (inbox_.empty()) return {};
    std::vector<Pending> due;
    // A tick that was already running when the message was sent has the same clock value.
    const double now = Now();
    // Both conditions are needed: a message sent at clock 2.0 during tick 7 is due at tick 8, but
    // stays queued if the clock still reads 2.0 then.
    auto firstLater = std::stable_partition(inbox_.begin(), inbox_.end(), [&](const Pending& p) {
        return p.dueTick <= tick_ && p.sentAt < now;
    });
    due.assign(std::make_move_iterator(inbox_.begin()), std::make_move_iterator(firstLater));
    inbox_.erase(inbox_.begin(), firstLater);
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.dueTick != b.dueTick ? a.dueTick < b.dueTick : a.sequence < b.sequence;
    });
    std::vector<RelayDelivery> deliveries;
    deliveries.reserve(due.size());
    const std::int64_t carried = Carried(due);
    for (Pending& p : due) deliveries.push_back(std::move(p.delivery));
    network_->counters_.delivered += static_cast<std::uint64_t>(carried);
    network_->counters_.inFlight -= carried;
    // By now the messages have left the inbox and the counters are settled, so a listener that
    // asks for the oldest waiting send sees only what remains.
    if (listener_)
        for (const RelayDelivery& delivery : deliveries) listener_(delivery);
    return deliveries;
}

}  // namespace host
