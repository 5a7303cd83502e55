-- BDD_SEG.FDB: one-time sign-in tickets. A program that has signed a user in
-- (the front) asks the security library for a ticket before it starts
-- another program of the suite for that user (the back office). The ticket
-- itself travels to the child in its environment; the database keeps only
-- its SHA-256 hash, the system and user it was issued for and when it runs
-- out (about a minute later). Redeeming deletes the row, so a ticket is used
-- once; an expired row is removed by the next issue.
create table BOLETOS (
  HASH_BOLETO              varchar(64) not null,
  ID_SISTEMA               integer not null,
  ID_USUARIO               integer not null,
  VENCE                    timestamp not null,
  constraint PK_BOLETOS primary key (HASH_BOLETO)
);
create index IX_BOLETOS_VENCE on BOLETOS (VENCE);
commit;
