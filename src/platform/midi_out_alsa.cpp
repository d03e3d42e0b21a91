// The ALSA sequencer: our own output port, connected to the first port of another client that
// accepts writes (a hardware synthesizer, or a software one such as a running sound server).
#include <alsa/asoundlib.h>

#include "platform/midi_backends.hpp"

namespace stormrend_oathfall_pc {

namespace {

// Opens a sequencer client with one output port, subscribes another client's port to it, and wraps
// both in a MidiOut that turns packed 32-bit channel messages into sequencer events. The search
// walks clients and their ports with ALSA's error printing switched off, and a refused connection
// moves it on to the next port. The returned object owns the sequencer handle and closes it when
// destroyed; a search that finds nothing closes the handle itself and returns null.
class AlsaMidiOut final : public MidiOut {
public:
    AlsaMidiOut(snd_seq_t* seq, int port) : seq_(seq), port_(port) {}
    ~AlsaMidiOut() override { snd_seq_close(seq_); }  // nothing is sent on the way out

    void short_msg(std::uint32_t message) override {
        // The status byte is lowest: 0x00643C90 is a note-on (0x90) on channel 0 with data1 0x3C =
        // 60 and data2 0x64 = 100.
        const auto channel = static_cast<unsigned char>(message & 0x0F);
        const int data1 = static_cast<int>(message >> 8 & 0x7F);
        const int data2 = static_cast<int>(message >> 16 & 0x7F);
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, port_);
        // The event goes to the port's subscribers, so its destination is whatever
        // connect_first_writable_port connected, and it bypasses the queues: timing is the
        // caller's.
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        switch (message & 0xF0) {
            case 0x80: snd_seq_ev_set_noteoff(&ev, channel, data1, data2); break;
            case 0x90: snd_seq_ev_set_noteon(&ev, channel, data1, data2); break;
            case 0xA0: snd_seq_ev_set_keypress(&ev, channel, data1, data2); break;
            case 0xB0: snd_seq_ev_set_controller(&ev, channel, data1, data2); break;
            case 0xC0: snd_seq_ev_set_pgmchange(&ev, channel, data1); break;
            case 0xD0: snd_seq_ev_set_chanpress(&ev, channel, data1); break;
            // data1 holds the low seven bits and ALSA wants the value centred on zero: data 0x00,
            // 0x40 gives 0x40 << 7 = 8192, less 8192 = 0, no bend.
            case 0xE0: snd_seq_ev_set_pitchbend(&ev, channel, (data1 | data2 << 7) - 8192); break;
            default: return;
        }
        snd_seq_event_output_direct(seq_, &ev);
    }

private:
    snd_seq_t* seq_;
    int port_;
};

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

std::unique_ptr<MidiOut> connect_first_writable_port();

}  // namespace

QuietAlsaErrors::QuietAlsaErrors() { snd_lib_error_set_handler(say_nothing); }
// Null puts back ALSA's default handler, not one that was installed before this object.
QuietAlsaErrors::~QuietAlsaErrors() { snd_lib_error_set_handler(nullptr); }

std::unique_ptr<MidiOut> open_alsa_midi_out() {
    // No device is plain silence here, not an error to show.
    QuietAlsaErrors quiet;
    return connect_first_writable_port();
}

namespace {

std::unique_ptr<MidiOut> connect_first_writable_port() {
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
    snd_seq_set_client_name(seq, "stormrend-oathfall-pc");
    // The capabilities are seen from other clients: they read from this port and may subscribe to
    // it.
    const int port = snd_seq_create_simple_port(seq, "music", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* info;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&info);
    // Starting from -1 makes the first query return the lowest client; the ports below are walked
    // the same way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;  // the system client is timers and announcements
        snd_seq_port_info_set_client(info, id);
        snd_seq_port_info_set_port(info, -1);
        while (snd_seq_query_next_port(seq, info) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(info);
            const unsigned want = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & want) != want) continue;
            if (snd_seq_connect_to(seq, port, id, snd_seq_port_info_get_port(info)) >= 0)
                return std::make_unique<AlsaMidiOut>(seq, port);
        }
    }
    snd_seq_close(seq);
    return nullptr;
}

}  // namespace

}  // namespace stormrend_oathfall_pc
