// A whole day on the real program: placeholder until the walk-through lands.
