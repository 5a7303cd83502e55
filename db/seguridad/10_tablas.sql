-- BDD_SEG.FDB: users, profiles, processes and permissions of the systems
-- (the suite is system 9). Keys are given by the security program (the
-- highest key of a list plus 1); there are no generators.
--
-- PWD holds a libsodium crypto_pwhash_str hash of the scrambled, upper-cased
-- password (never the password itself); 128 characters hold such a hash.

create table USUARIOS (
  ID_SISTEMA               integer not null,
  ID_USUARIO               integer not null,
  USUARIO                  varchar(15) not null,
  DESCRIPCION              varchar(80),
  ID_PERFIL                integer not null,
  PWD                      varchar(128),
  constraint PK_USUARIOS primary key (ID_SISTEMA, ID_USUARIO)
);
-- One sign-in name per system: the index refuses a duplicate also while the
-- other row is not committed yet (two security programs saving at once).
create unique index UX_USUARIOS_USUARIO on USUARIOS (ID_SISTEMA, USUARIO);

create table PERFILES (
  ID_PERFIL                integer not null,
  DESCRIPCION              varchar(80),
  OBSERVACIONES            varchar(255),
  constraint PK_PERFILES primary key (ID_PERFIL)
);

create table PROCESOS (
  ID_SISTEMA               integer not null,
  ID_PROCESO               integer not null,
  PROCESO                  varchar(80),
  GRUPO                    varchar(40),
  constraint PK_PROCESOS primary key (ID_SISTEMA, ID_PROCESO)
);

create table PERMISOS (
  ID_SISTEMA               integer not null,
  ID_PERFIL                integer not null,
  ID_PROCESO               integer not null,
  constraint PK_PERMISOS primary key (ID_SISTEMA, ID_PERFIL, ID_PROCESO)
);
commit;
