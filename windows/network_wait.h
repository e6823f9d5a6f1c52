// The run time's side of waiting on the network (runtime/network_wait.h): the wait hook of
// the HTTP transfer and the input held back meanwhile.
#pragma once

// Installs the transfer's wait hook. Part of the run time's initialisation.
void install_network_wait();

// Delivers the input held back during waits, in order; nothing while a wait is on. Called
// wherever events are processed.
void deliver_held_input();

// True while a press held during a wait is delivered whose button came up again before it
// was: the drag it would start is already over.
bool delivering_released_press();

// True once a press has abandoned an exchange: the program is ending.
bool exchanges_abandoned();

// For tests that go on after such a press: later exchanges run again.
void forget_abandoning_press();
