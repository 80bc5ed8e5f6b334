/* Defines one external int with static storage, so it starts at zero. */
int meant;
