// The frame and the key handlers under degenerate sizes, real key storms and long runs.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "controls.h"
#include "credits.h"
#include "scene.h"
#include "shell.h"
#include "viewer_state.h"
#include "support/gl_test.h"
#include "support/pictures.h"
#include "support/state_invariant.h"
#include "screen/wait.h"
#include "screen/xclient.h"

#include <GL/glx.h>
#include <algorithm>
#include <array>
#include <malloc.h>
#include <random>
#include <string>

namespace {

struct Degenerate {
    const char* name;
    void (*setup)();
};

const Degenerate degenerate[] = {
    {"smallest radius", [] { typeCharacters(std::string(7, '-')); }},
    {"no spacing", [] { typeCharacters(std::string(37, 'z')); }},
    {"overhang at its bound", [] { typeCharacters(std::string(25, 'a')); }},
    {"smallest radius under the bound",
     [] { typeCharacters(std::string(25, 'a') + std::string(7, '-')); }},
    {"shaft a hair below zero", [] { typeCharacters("-" + std::string(25, 'a')); }},
    {"very long arrows", [] { vectorLength = 1000.0f; }},
    {"very large radius", [] { typeCharacters(std::string(300, '+')); }},
    {"largest lattice, no spacing, wire",
     [] {
         typeCharacters("222" + std::string(37, 'z'));
         special(GLUT_KEY_PAGE_UP, 0, 0);
     }},
};

using Hardening = GlTest;

TEST_F(Hardening, DegenerateSizesDrawWithoutGLErrors)
{
    for (const Degenerate& d : degenerate) {
        resetViewerState();
        d.setup();
        // The front buffer magenta, which the frame never draws, so that a frame left
        // undrawn, or drawn in part, shows.
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        display();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << d.name;
        const Image img = readFront();
        // Every pixel drawn, and the lattice on it.
        EXPECT_EQ(countColour(img, {255, 0, 255}, {0, 0, img.width, img.height}), 0) << d.name;
        const Image scene = withoutCredits(img);
        EXPECT_GT(scene.width * scene.height - countHue(scene, Hue::White), 100) << d.name;
    }
    resetViewerState();
    // Tiny and degenerate windows, then a proper one again.
    for (auto [w, h] : {std::pair{1, 1}, {1, 400}, {400, 1}, {0, 0}, {640, 0}, {0, 480}}) {
        resize(w, h);
        display();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << w << "x" << h;
    }
    resize(640, 480);
    display();
    EXPECT_TRUE(showsLattice(readFront()));
}

// Real key events from the X server through freeglut into key and special; the
// state stays in range after every batch the event loop hands over.
TEST_F(Hardening, RealKeyStormKeepsTheStateInRange)
{
    Display* dpy = glXGetCurrentDisplay();
    const Window win = glXGetCurrentDrawable();
    XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    glutKeyboardFunc(key);
    glutSpecialFunc(special);

    // The events arrive: three "2" and then Home.
    auto pumpUntil = [](auto done) {
        waitUntil(
            [&] {
                glutMainLoopEvent();
                return done();
            },
            busyMachineDeadlineMs, 5);
    };
    for (int i = 0; i < 3; i++)
        pressKey(dpy, XK_2);
    pumpUntil([] { return AmountSphere == 11; });
    EXPECT_EQ(AmountSphere, 11);
    pressKey(dpy, XK_Home);
    pumpUntil([] { return AmountSphere == 5; });
    EXPECT_EQ(AmountSphere, 5);

    const KeySym keys[] = {XK_1,    XK_2,   XK_equal,  XK_minus, XK_a,     XK_s,
                           XK_x,    XK_z,   XK_Left,   XK_Up,    XK_Prior, XK_Next,
                           XK_Home, XK_End, XK_Escape, XK_space};
    std::mt19937 rng(99);
    int lowest = AmountSphere, highest = AmountSphere;
    for (int i = 0; i < 5000; i++) {
        pressKey(dpy, keys[rng() % std::size(keys)], rng() % 2 == 0);
        if (i % 50 == 49) {
            for (int j = 0; j < 3; j++)
                glutMainLoopEvent();
            lowest = std::min(lowest, AmountSphere);
            highest = std::max(highest, AmountSphere);
            ASSERT_EQ(viewerStateBroken(), "");
        }
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_GE(highest, 9);
}

// A character key asks for a frame of its own; a special key leaves that to idle.
TEST_F(Hardening, CharacterKeysAskForAFrameAndSpecialKeysDoNot)
{
    static int frames;
    glutDisplayFunc([] { frames++; });
    auto framesAfter = [](auto press) {
        for (int i = 0; i < 5; i++)
            glutMainLoopEvent(); // whatever was pending
        frames = 0;
        press();
        glutMainLoopEvent();
        return frames;
    };
    EXPECT_EQ(framesAfter([] { key(' ', 0, 0); }), 1);
    EXPECT_EQ(framesAfter([] { key('x', 0, 0); }), 1);
    EXPECT_EQ(framesAfter([] { special(GLUT_KEY_LEFT, 0, 0); }), 0);
    glutDisplayFunc([] {});
}

// What the program holds from malloc, in every arena, not what the process keeps
// resident: on a busy machine glibc gives the driver's threads arenas of their own as
// they contend, and the resident size grows by megabytes with no byte leaked.
long allocatedKiB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// Thousands of frames on the real clock: memory stays flat, the credits keep
// cycling and the spheres keep turning.
TEST_F(Hardening, LongRunStaysFlatAndKeepsMoving)
{
    AmountSphere = 3;
    for (int i = 0; i < 1000; i++)
        display();
    const long settled = allocatedKiB();
    const Image early = readFront();
    for (int i = 1000; i < 3000; i++)
        display();
    const long grown = allocatedKiB() - settled;
#if defined(__SANITIZE_ADDRESS__)
    (void)grown; // the sanitizer's quarantine holds on to freed memory on purpose
#else
    // The driver's own buffers grow once, by under 1 MiB; a leak of 1 KiB a frame would
    // add 2 MiB over these 2000 frames.
    EXPECT_LT(grown, 2048) << "KiB";
#endif
    // Frame 3000: 2000 steps into the cycle, 215 into the green-to-blue leg.
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 40, 215}));
    // Without the credits line, only the spin can change the picture.
    EXPECT_TRUE(latticeMoved(early, readFront())) << "the spin stopped";
}

} // namespace
