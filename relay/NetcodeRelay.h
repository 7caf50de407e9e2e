#pragma once
// A stand-in of the relay plugin NetcodePlugin, loaded by the host stand-in like any plugin.
//
// It registers NETCODE_Log_Level, NETCODE_Message_Out and NETCODE_Message_In. Every value a client
// sets on NETCODE_Message_Out is one message: it goes out over the host's network link to every
// game of the match, this one included. At the start of each host tick the relay sets
// NETCODE_Message_In once per message due, in order, to the envelope with a sender field added
// behind the tag: the handle of the sending player in this game ("0" when the sending game had no
// player or this game does not know that player). A text that is no envelope passes unchanged.
// A forged delivery (a relay fault the simulator injects) carries its sender field as forged.
#include <cstdint>
#include <string>

#include "quorvel/Quorvel.h"

namespace host {
class Host;
}

class NetcodeRelay final : public Quorvel::Plugin::QuorvelPlugin {
public:
    void onLoad() override;
    void onUnload() override;
    ~NetcodeRelay();

private:
    void SendOutgoing(const std::string& envelope);
    void DeliverDue();
    void CloseLink();

    host::Host* host_ = nullptr;
};

// "[tag]content" becomes "[tag][senderHandle]content".
std::string AddSenderField(const std::string& envelope, std::uintptr_t senderHandle);
