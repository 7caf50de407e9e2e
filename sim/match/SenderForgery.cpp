// Forges goal messages from refused senders into every game's relay, and reads what the games draw
// just before and just after they arrive.
#include "match/SenderForgery.h"

#include "match/SimulatedMatch.h"

namespace sim {

namespace {

// A player id no game of a simulated match uses: it joins each game once, and leaves at once.
constexpr int kVisitorId = 900;

std::string SpotText(int x, int z) { return "(" + std::to_string(x) + ", " + std::to_string(z) + ")"; }

}  // namespace

// Gives four contents, a spot and then a switch for the negative end, then the same for the
// positive end. They are built from the goals held now, so each differs from the current state.
std::vector<std::string> ForgedContents(const HeldGoals& held) {
    std::vector<std::string> contents;
    for (int end : {-1, 1}) {
        const HeldEnd& at = held.AtEnd(end);
        // Moves towards the centre line and past it when near, so a spot within 4000 of the centre
        // stays within 2000: 1500 becomes -500, and 0 becomes -2000.
        const int x = at.x >= 0 ? at.x - 2000 : at.x + 2000;
        // Goes down from 1015 upwards and up below that: 1015 becomes 415, 1014 becomes 1614.
        const int z = at.z >= 1015 ? at.z - 600 : at.z + 600;
        contents.push_back(SpotMessage(end, x, z));
        contents.push_back(SwitchMessage(end, at.on ? "0" : "1"));
    }
    return contents;
}

SenderForgery::SenderForgery(SimulatedMatch& match) : match_(match) {
    for (int game = 0; game < match_.GameCount(); ++game) {
        host::World& world = match_.game(game).world();
        world.AddPlayer(kVisitorId, "Visitor", host::Team::Blue);
        // The handle must be read between joining and leaving; the removal on the next line is
        // what makes it stale.
        leftPlayers_.push_back(world.PlayerHandle(kVisitorId));
        world.RemovePlayer(kVisitorId);
    }
}

// The result and the field answer different questions: true with an empty field means "send
// without a sender", while false means the caller must skip this kind.
bool SenderForgery::SenderField(int game, ForgedSender kind, std::optional<std::uintptr_t>& field) const {
    const host::World& world = match_.game(game).world();
    const int local = world.PlayerIdOf(world.LocalPlayerHandle());
    switch (kind) {
        case ForgedSender::OtherGamesPlayer: {
            if (match_.GameCount() < 2) return false;
            // The next game, wrapping round: of three games, index 2 borrows from index 0. With a
            // single game this would be the game itself, hence the test above.
            const host::World& other = match_.game((game + 1) % match_.GameCount()).world();
            field = other.LocalPlayerHandle();
            break;
        }
        case ForgedSender::PlayerWhoLeft: field = leftPlayers_[static_cast<size_t>(game)]; break;
        case ForgedSender::Car: field = world.CarHandle(local); break;
        case ForgedSender::Ball: field = world.BallHandle(); break;
        case ForgedSender::Zero: field = 0; break;
        case ForgedSender::NoField: field.reset(); return true;
        case ForgedSender::NotTheLocalPlayer: {
            if (!world.RunsMatch()) return false;
            for (int id : world.PlayerIds())
                if (id != local) {
                    field = world.PlayerHandle(id);
                    return true;
                }
            return false;
        }
    }
    return true;
}

int SenderForgery::Forge() {
    // Snapshots of the previous round go first; one is then added per game, even if nothing is
    // handed to it, so that the index in before_ is the game's index.
    before_.clear();
    int handed = 0;
    for (int game = 0; game < match_.GameCount(); ++game) {
        host::Host& host = match_.game(game);
        const DeliveredGoals& delivered = match_.delivered();
        // Deliveries come at the start of the next tick (DeliveredMessage::tick).
        Before before{SightDrawnGoals(host), delivered.Held(game), delivered.Acts(game), 0,
                      host.world().StepCount() + 1, false};
        const std::vector<std::string> contents = ForgedContents(delivered.Held(game));
        for (ForgedSender kind : kForgedSenders) {
            std::optional<std::uintptr_t> field;
            if (!SenderField(game, kind, field)) continue;
            // Only messages the network takes are counted. Four contents from six applicable kinds
            // give at most 24 for a game.
            for (const std::string& content : contents)
                if (host.network().Forge(FlitpostEnvelope(content), field)) ++before.handed;
        }
        handed += before.handed;
        before_.push_back(std::move(before));
    }
    // Taken from the match host's world, whose step count JustDelivered compares with; the
    // per-game deliveringTick serves Delivered instead.
    forgedAtStep_ = match_.authority().StepCount();
    awaitsProbe_ = true;
    return handed;
}

bool SenderForgery::JustDelivered() const {
    // True for one step only: forged at step 500, it holds at 501 and no longer at 502, so ask
    // after each tick.
    return awaitsProbe_ && match_.authority().StepCount() == forgedAtStep_ + 1;
}

void SenderForgery::Delivered(const DeliveredMessage& message) {
    // Forged messages are the ones under test, so they do not excuse a game. The bounds test keeps
    // the index below inside the last round's snapshots.
    if (!awaitsProbe_ || message.forged || message.game < 0 || static_cast<size_t>(message.game) >= before_.size())
        return;
    Before& before = before_[static_cast<size_t>(message.game)];
    if (message.tick == before.deliveringTick) before.othersDelivered = true;
}

std::vector<std::string> SenderForgery::Probe() {
    // Cleared even if no game can be judged, so each round is probed once; Delivered also ignores
    // messages from here on, so it must have been told of the tick's messages before this call.
    awaitsProbe_ = false;
    std::vector<std::string> problems;
    const DeliveredGoals& delivered = match_.delivered();
    for (int game = 0; game < match_.GameCount() && static_cast<size_t>(game) < before_.size(); ++game) {
        // The snapshot from Forge is compared with the goals delivered by now; a game is judged
        // only where the two still agree.
        const Before& before = before_[static_cast<size_t>(game)];
        // Whatever the game shows now, its genuine messages may have changed it as well.
        if (before.handed == 0 || before.othersDelivered || before.acts != delivered.Acts(game) ||
            !before.held.SameView(delivered.Held(game)))
            continue;
        const std::optional<SightedGoals> sighted = SightDrawnGoals(match_.game(game));
        // Both readings are needed: rendering may have been switched off, or the wall become
        // unreadable, between them.
        if (!sighted || !before.drawn) continue;
        for (int end : {-1, 1}) {
            const SightedGoal& now = sighted->AtEnd(end);
            const SightedGoal& then = before.drawn->AtEnd(end);
            // Two undrawn goals count as equal whatever their spots; drawn ones compare by rounded
            // centre, so a change of outline size alone is not reported.
            if (now == then) continue;
            const HeldEnd& held = delivered.Held(game).AtEnd(end);
            // Used only to word the sentence; the verdict rests on the two drawings, not on what
            // the messages say should be shown.
            const bool shown = delivered.Acts(game) && held.on;
            const std::string nowText = now.drawn ? "draws the " + GoalName(end) + " at " + SpotText(now.x, now.z)
                                                  : "draws no " + GoalName(end);
            const std::string thenText = then.drawn ? "drew it at " + SpotText(then.x, then.z) : "drew none";
            const std::string heldText = shown ? "at " + SpotText(held.x, held.z)
                                         : delivered.Acts(game) ? "switched off"
                                                                : "without goals (its plugin takes no part)";
            problems.push_back("game " + std::to_string(game + 1) + " " + nowText +
                               " after goal messages forged from refused senders, where just before them it " +
                               thenText + "; its genuine messages leave it " + heldText);
        }
    }
    return problems;
}

}  // namespace sim
