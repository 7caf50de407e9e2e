/*
 * Carries messages between the settings variables and the host's network link. A value set on the
 * outgoing variable goes to the link with the local player's id. On each host tick the deliveries
 * due are written to the incoming variable, with the sender's id turned into this game's own
 * handle. Both directions need the host found in onLoad and stop once CloseLink clears it.
 */
#include "NetcodeRelay.h"

#include "host/Host.h"
#include "host/ObjectTable.h"

namespace {

constexpr const char* kLogLevelVar = "NETCODE_Log_Level";
constexpr const char* kMessageOutVar = "NETCODE_Message_Out";
constexpr const char* kMessageInVar = "NETCODE_Message_In";

// The relay belongs to the stand-in world and may reach its own game's host directly: the plugin
// manager's handle resolves to it.
host::Host* FindOwnHost(const GameWrapper& game) {
    return host::ObjectTable::Instance().Find<host::Host>(game.GetPluginManager().memory_address,
                                                          host::ObjectKind::PluginManager);
}

}  // namespace

// With handle 42, "[Tag]hi" becomes "[Tag][42]hi". Only the first closing bracket counts, so
// brackets in the content stay untouched.
std::string AddSenderField(const std::string& envelope, std::uintptr_t senderHandle) {
    if (envelope.empty() || envelope[0] != '[') return envelope;
    const size_t close = envelope.find(']');
    if (close == std::string::npos) return envelope;
    return envelope.substr(0, close + 1) + "[" + std::to_string(senderHandle) + "]" +
           envelope.substr(close + 1);
}

void NetcodeRelay::onLoad() {
    host_ = FindOwnHost(*hostGame);
    // Not saved: a message must never come back from the config file at the next start.
    hostCvars->registerCvar(kLogLevelVar, "1", "verbosity of the relay clients' log lines", true,
                            false, 0.0f, false, 0.0f, false);
    CVarWrapper out = hostCvars->registerCvar(
        kMessageOutVar, "", "set by a client: one message to every game of the match", false, false,
        0.0f, false, 0.0f, false);
    hostCvars->registerCvar(kMessageInVar, "", "set by the relay: one delivered message", false,
                            false, 0.0f, false, 0.0f, false);

    NetcodeRelay* self = this;
    out.addOnValueChanged(
        [self](std::string, CVarWrapper cvar) { self->SendOutgoing(cvar.getStringValue()); });
    hostGame->HookEventPost(host::kTickEvent, [self](const std::string&) { self->DeliverDue(); });
    if (host_ != nullptr) host_->network().OpenRelay(host_->scheduler());
}

void NetcodeRelay::onUnload() { CloseLink(); }

NetcodeRelay::~NetcodeRelay() { CloseLink(); }

// Runs from both onUnload and the destructor: clearing host_ keeps the second call from closing
// the link again and makes SendOutgoing and DeliverDue return early.
void NetcodeRelay::CloseLink() {
    if (host_ != nullptr) host_->network().CloseRelay();
    host_ = nullptr;
}

void NetcodeRelay::SendOutgoing(const std::string& envelope) {
    if (host_ == nullptr) return;
    host::World& world = host_->world();
    // Handles differ between games, so the message carries the shared player id, which is -1 when
    // this game has no local player.
    host_->network().Send(envelope, world.PlayerIdOf(world.LocalPlayerHandle()));
}

void NetcodeRelay::DeliverDue() {
    if (host_ == nullptr) return;
    std::vector<host::RelayDelivery> due = host_->network().TakeDue();
    if (due.empty()) return;
    CVarWrapper in = hostCvars->getCvar(kMessageInVar);
    for (const host::RelayDelivery& message : due) {
        // A forged delivery skips the id lookup: its own sender value is inserted or, without one,
        // the envelope is set as it stands.
        if (message.forged) {
            in.setValue(message.forgedSender ? AddSenderField(message.envelope, *message.forgedSender)
                                             : message.envelope);
            continue;
        }
        // An id below 0 or one unknown to this game gives handle 0, so "[Tag]hi" arrives as
        // "[Tag][0]hi".
        const std::uintptr_t sender =
            message.senderPlayerId < 0 ? 0 : host_->world().PlayerHandle(message.senderPlayerId);
        in.setValue(AddSenderField(message.envelope, sender));
    }
}
