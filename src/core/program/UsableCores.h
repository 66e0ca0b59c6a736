#pragma once

// The cores this process may run on (as taskset, a container or a cluster's job limits them),
// at least 1.
int UsableCores();
