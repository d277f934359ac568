// The pieces the demo levels share: boxes, sounds and tunes, camera paths.

#include "tools/demogen/level_kit.h"

C_X_MATERIAL KitMaterial(const std::string& name, C_VECTOR3 rgb, float glow, float shine) {
    C_X_MATERIAL m;
    m.name = name;
    m.diffuse = {rgb.x, rgb.y, rgb.z, 1.0f};
    // No ambient light reaches the scene: a little self-light keeps shadowed sides from going
    // black.
    m.emissive = rgb * glow;
    if (shine > 0.0f) {
        m.power = shine;
        m.specular = {0.5f, 0.5f, 0.5f};
    }
    return m;
}

C_KIT_SURFACE Surface(uint32_t material) {
    C_KIT_SURFACE s;
    s.material = material;
    return s;
}

C_MATRIX At(float x, float y, float z) {
    return MatrixTranslation(x, y, z);
}

// A box given by its two opposite corners.
void Box(C_X_MESH* mesh, uint32_t material, C_VECTOR3 a, C_VECTOR3 b) {
    const C_VECTOR3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const C_VECTOR3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    AddBox(mesh, At((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2), hi - lo,
           Surface(material));
}

void AddScenario(C_LEVEL_DESC* level, C_DEMO_SCENARIO scenario) {
    level->scenario = std::move(scenario.script);
    level->texts.insert(level->texts.end(), scenario.texts.begin(), scenario.texts.end());
}

// ---- sounds ----

C_NOTE Note(E_WAVEFORM wave, float start, float duration, float frequency, float volume) {
    C_NOTE n;
    n.wave = wave;
    n.start = start;
    n.duration = duration;
    n.frequency = frequency;
    n.volume = volume;
    return n;
}

// A wooden knock: a few low thuds of filtered noise over a short tone.
C_PCM_SOUND KnockSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(0.9f);
    for (int i = 0; i < 3; ++i) {
        const float t = 0.05f + 0.22f * static_cast<float>(i);
        C_NOTE thud = Note(E_WAVEFORM::kNoise, t, 0.12f, 0.0f, 0.8f);
        thud.lowPass = 0.85f;
        thud.seed = 7u + static_cast<uint32_t>(i);
        thud.envelope = {0.002f, 0.05f, 0.2f, 0.05f};
        AddNote(&s, thud);
        C_NOTE body = Note(E_WAVEFORM::kSine, t, 0.15f, 120.0f, 0.5f);
        body.endFrequency = 80.0f;
        body.envelope = {0.002f, 0.06f, 0.1f, 0.06f};
        AddNote(&s, body);
    }
    Normalize(&s);
    return s;
}

// A bright little chime rising over three notes.
C_PCM_SOUND ChimeSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.2f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};
    for (int i = 0; i < 3; ++i) {
        C_NOTE n = Note(E_WAVEFORM::kTriangle, 0.08f * static_cast<float>(i), 0.9f, notes[i], 0.4f);
        n.envelope = {0.005f, 0.2f, 0.3f, 0.5f};
        AddNote(&s, n);
    }
    Normalize(&s, 0.8f);
    return s;
}

// A creaking hinge from START for DURATION seconds: a saw tone that glides from FROM to TO Hz
// and wavers through a filter.
C_NOTE Hinge(float start, float duration, float from, float to) {
    C_NOTE n = Note(E_WAVEFORM::kSaw, start, duration, from, 0.5f);
    n.endFrequency = to;
    n.vibrato = 0.08f;
    n.lowPass = 0.6f;
    n.envelope = {0.05f, 0.2f, 0.6f, 0.3f};
    return n;
}

C_PCM_SOUND CreakSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.0f);
    AddNote(&s, Hinge(0.0f, 0.95f, 180.0f, 260.0f));
    Normalize(&s, 0.7f);
    return s;
}

// The lock clicks, then the door swings open on a creaking hinge.
C_PCM_SOUND DoorOpenSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.4f);
    C_NOTE click = Note(E_WAVEFORM::kSquare, 0.02f, 0.04f, 900.0f, 0.6f);
    click.lowPass = 0.3f;
    click.envelope = {0.001f, 0.02f, 0.2f, 0.01f};
    AddNote(&s, click);
    C_NOTE bolt = Note(E_WAVEFORM::kNoise, 0.1f, 0.08f, 0.0f, 0.7f);
    bolt.lowPass = 0.7f;
    bolt.seed = 21;
    bolt.envelope = {0.002f, 0.03f, 0.2f, 0.03f};
    AddNote(&s, bolt);
    AddNote(&s, Hinge(0.3f, 1.05f, 140.0f, 310.0f));
    Normalize(&s, 0.8f);
    return s;
}

// Footsteps on wooden boards walking away: soft thuds that grow fainter.
C_PCM_SOUND StepsSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(2.2f);
    for (int i = 0; i < 6; ++i) {
        const float t = 0.05f + 0.34f * static_cast<float>(i);
        const float fade = 1.0f - 0.12f * static_cast<float>(i);
        C_NOTE heel = Note(E_WAVEFORM::kNoise, t, 0.09f, 0.0f, 0.8f * fade);
        heel.lowPass = 0.9f;
        heel.seed = 40u + static_cast<uint32_t>(i);
        heel.envelope = {0.002f, 0.04f, 0.15f, 0.04f};
        AddNote(&s, heel);
        C_NOTE board = Note(E_WAVEFORM::kSine, t, 0.1f, 95.0f, 0.4f * fade);
        board.endFrequency = 70.0f;
        board.envelope = {0.002f, 0.05f, 0.1f, 0.04f};
        AddNote(&s, board);
    }
    Normalize(&s, 0.8f);
    return s;
}

// The magic lantern wakes: a soft shimmering chord that swells and fades.
C_PCM_SOUND LanternSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(2.0f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        C_NOTE n = Note(E_WAVEFORM::kSine, 0.06f * static_cast<float>(i), 1.8f, notes[i], 0.3f);
        n.vibrato = 0.01f;
        n.envelope = {0.3f, 0.4f, 0.6f, 0.8f};
        AddNote(&s, n);
    }
    Normalize(&s, 0.7f);
    return s;
}

// A quiet room: soft wind at the window and a clock ticking, made to loop.
C_PCM_SOUND RoomAmbience(float seconds) {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(seconds, 22050, 2);
    C_NOTE wind = Note(E_WAVEFORM::kNoise, 0.0f, seconds, 0.0f, 0.25f);
    wind.lowPass = 0.97f;
    wind.seed = 3;
    wind.envelope = {1.0f, 0.5f, 0.8f, 1.0f};
    AddNote(&s, wind);
    for (float t = 0.25f; t < seconds - 0.2f; t += 1.0f) {
        C_NOTE tick = Note(E_WAVEFORM::kSquare, t, 0.03f, 2200.0f, 0.08f);
        tick.pan = 0.6f;
        tick.lowPass = 0.5f;
        tick.envelope = {0.001f, 0.01f, 0.2f, 0.01f};
        AddNote(&s, tick);
    }
    FadeEnds(&s, 0.3f);
    // Well under the effects and the voices, so that they stand out from it.
    Normalize(&s, 0.15f);
    return s;
}

// A short tune: MELODY notes (semitones above A3, -1 a rest) of BEAT seconds over a bass line
// of the first note of each bar, in a stereo spread.
C_PCM_SOUND Tune(const std::vector<int>& melody, float beat, E_WAVEFORM lead) {
    const float seconds = beat * static_cast<float>(melody.size()) + 1.0f;
    C_PCM_SOUND s = C_PCM_SOUND::Silence(seconds, 22050, 2);
    auto frequency = [](int semitone) {
        return 220.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f);
    };
    for (size_t i = 0; i < melody.size(); ++i) {
        const float t = beat * static_cast<float>(i);
        if (melody[i] >= 0) {
            C_NOTE n = Note(lead, t, beat * 0.95f, frequency(melody[i]), 0.35f);
            n.pan = -0.3f;
            n.vibrato = 0.004f;
            n.envelope = {0.01f, 0.1f, 0.6f, 0.08f};
            AddNote(&s, n);
        }
        if (i % 4 == 0 && melody[i] >= 0) {
            C_NOTE bass = Note(E_WAVEFORM::kSine, t, beat * 3.8f, frequency(melody[i] - 24), 0.3f);
            bass.pan = 0.3f;
            bass.envelope = {0.02f, 0.3f, 0.5f, 0.4f};
            AddNote(&s, bass);
        }
    }
    FadeEnds(&s, 0.2f);
    Normalize(&s, 0.7f);
    return s;
}

C_VECTOR3 OnCircle(C_VECTOR3 centre, float radius, float height, float angle) {
    return centre + C_VECTOR3{radius * std::sin(angle), height, -radius * std::cos(angle)};
}

C_X_ANIMATION TurnAnimation(const char* frame, C_VECTOR3 at, float bob) {
    C_X_ANIMATION turn;
    turn.frame = frame;
    for (int32_t key = 0; key <= 4; ++key) {
        const float a = static_cast<float>(key) * kPi / 2;
        turn.rotations.push_back({key * 12, QuaternionRotationAxis({0, 1, 0}, a)});
        const float up = (key % 2) ? bob : 0.0f;
        turn.positions.push_back({key * 12, at + C_VECTOR3{0.0f, up, 0.0f}});
    }
    return turn;
}
