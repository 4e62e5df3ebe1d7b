// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/InstrumentNames.h"

namespace fretlark {

// Spelling and spacing as the list has always shown them; eight to a group.
// clang-format off
const std::array<std::string_view, 128> kInstrumentNames = {
    // 0-7
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky Tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    // 8-15
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bell", "Dulcimer",
    // 16-23
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
    "Tango Accordion",
    // 24-31
    "Nylon String Guitar", "Steel String Guitar", "Electric Jazz Guitar", "Electric Clean Guitar",
    "Electric Muted Guitar", "Overdrive Guitar", "Distortion Guitar", "Guitar Harmonics",
    // 32-39
    "Acoustic Bass", "Fingered Bass", "Picked Bass", "Fretless Bass", "Slap Bass 1", "Slap Bass 2",
    "Synth Bass 1", "Synth Bass 2",
    // 40-47
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Strings",
    "Timpani",
    // 48-55
    "String Ensemble 1", "String Ensemble 2", "Syn Str. 1", "Syn Str. 2", "Choir Aahs", "Voice Oohs", "SynVox",
    "Orchestra Hit",
    // 56-63
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1",
    "Synth Brass 2",
    // 64-71
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Basson", "Clarinet",
    // 72-79
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina",
    // 80-87
    "Square Wave", "Sawtooth Wave", "Syn.Calliope", "Chiffer Lead", "Charang", "Solo Vox", "5th Saw Wave",
    "Bass& Lead",
    // 88-95
    "Fantasia", "Warm Pad", "PolySynth", "Space Voice", "Bowed Glass", "Metal Pad", "Halo Pad", "Sweep Pad",
    // 96-103
    "Ice Rain", "Sound Track", "Crystal", "Atmosphere", "Brightness", "Goblin", "Echo Drops", "Star Theme",
    // 104-111
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag Pipe", "Fiddle", "Shanai",
    // 112-119
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko", "Melo Tom 1", "Synth Drum", "Reverse Cym.",
    // 120-127
    "Gt.FretNoise", "Breath Noise", "Seashore", "Bird", "Telephone 1", "Helicopter", "Applause", "Gun Shot",
};
// clang-format on

} // namespace fretlark
