// SPDX-License-Identifier: GPL-3.0-or-later
// A JACK client with one MIDI input port that prints every message it
// receives, one line each in hex ("90 40 7f"), for tests to read.
//   jack_midi_receiver <client name>
// It prints "ready <client>:in" once its port exists. Lines on stdin:
// "connect <port>" connects that output port to its input and answers
// "connected" or "not connected"; "ports" lists the MIDI output ports
// ("port <name>" lines, then "end").
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

jack_port_t* input = nullptr;
jack_ringbuffer_t* received = nullptr;

// Each message goes into the ring buffer as its length byte and its bytes.
int process(jack_nframes_t frames, void*)
{
    void* buffer = jack_port_get_buffer(input, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size > 255)
            continue;
        if (jack_ringbuffer_write_space(received) < event.size + 1)
            continue;
        const auto size = static_cast<unsigned char>(event.size);
        jack_ringbuffer_write(received, reinterpret_cast<const char*>(&size), 1);
        jack_ringbuffer_write(received, reinterpret_cast<const char*>(event.buffer), event.size);
    }
    return 0;
}

void printReceived()
{
    unsigned char size = 0;
    while (jack_ringbuffer_read_space(received) >= 1
        && jack_ringbuffer_peek(received, reinterpret_cast<char*>(&size), 1) == 1
        && jack_ringbuffer_read_space(received) >= 1u + size) {
        jack_ringbuffer_read_advance(received, 1);
        unsigned char bytes[256];
        jack_ringbuffer_read(received, reinterpret_cast<char*>(bytes), size);
        std::string line;
        for (unsigned i = 0; i < size; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, i == 0 ? "%02x" : " %02x", bytes[i]);
            line += hex;
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <client name>\n", argv[0]);
        return 2;
    }
    jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, nullptr);
    if (!client) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    received = jack_ringbuffer_create(1 << 16);
    input = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, process, nullptr);
    if (!input || jack_activate(client) != 0) {
        std::fprintf(stderr, "cannot register the input port\n");
        return 1;
    }
    std::printf("ready %s\n", jack_port_name(input));
    std::fflush(stdout);

    std::atomic<bool> done { false };
    std::thread commands([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.rfind("connect ", 0) == 0) {
                const int result
                    = jack_connect(client, line.substr(8).c_str(), jack_port_name(input));
                std::printf(result == 0 ? "connected\n" : "not connected\n");
            } else if (line == "ports") {
                const char** ports
                    = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
                for (const char** p = ports; p && *p; ++p)
                    std::printf("port %s\n", *p);
                jack_free(ports);
                std::printf("end\n");
            }
            std::fflush(stdout);
        }
        done = true; // stdin closed: the test is over
    });
    while (!done) {
        printReceived();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    commands.join();
    jack_client_close(client);
    jack_ringbuffer_free(received);
    return 0;
}
